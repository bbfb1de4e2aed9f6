// libFuzzer target for the content loader (see FuzzContent.h for what one input is).
//
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DHW_FUZZ=ON -DHW_BUILD_BENCH=OFF \
//     -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
//   ninja -C build/fuzz content_fuzz
//   build/fuzz/tests/content_fuzz -max_total_time=300 -max_len=4096 CORPUS_DIR tests/fuzz/corpus
#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!hw::fuzz::FuzzContent(data, size).empty()) __builtin_trap();
  return 0;
}
