#include "platform/engine/Sequence.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HW_POISON(p, n) ((void)(p), (void)(n))
#define HW_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace hw::detail {

namespace {

// Coroutine frames by size class. Blocks are carved from chunks that live for the whole run;
// freed blocks go back to their class's free list (poisoned under AddressSanitizer, so a use
// after the end of a sequence is still caught).
constexpr std::size_t kClassSizes[] = {128, 256, 512, 1024, 2048, 4096};
constexpr int kClassCount = sizeof(kClassSizes) / sizeof(kClassSizes[0]);
constexpr int kBlocksPerChunk = 32;
constexpr std::size_t kLine = 64;  // chunks start on a cache line, so a frame's head does too

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* free[kClassCount] = {};
  std::vector<void*> chunks;
  ~Pool() {
    for (void* c : chunks) ::operator delete (c, std::align_val_t{kLine});
  }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

int ClassOf(std::size_t size) {
  for (int c = 0; c < kClassCount; ++c)
    if (size <= kClassSizes[c]) return c;
  return -1;
}

}  // namespace

void* SequenceAllocate(std::size_t size) {
  int c = ClassOf(size);
  if (c < 0) return ::operator new(size);
  Pool& pool = ThePool();
  if (!pool.free[c]) {
    std::size_t block = kClassSizes[c];
    char* chunk =
        static_cast<char*>(::operator new (block* kBlocksPerChunk, std::align_val_t{kLine}));
    pool.chunks.push_back(chunk);
    for (int i = kBlocksPerChunk; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
      b->next = pool.free[c];
      pool.free[c] = b;
      HW_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), block - sizeof(FreeBlock));
    }
  }
  FreeBlock* b = pool.free[c];
  pool.free[c] = b->next;
  HW_UNPOISON(b, kClassSizes[c]);
  return b;
}

void SequenceFree(void* p, std::size_t size) {
  int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(p);
    return;
  }
  Pool& pool = ThePool();
  auto* b = static_cast<FreeBlock*>(p);
  b->next = pool.free[c];
  pool.free[c] = b;
  HW_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), kClassSizes[c] - sizeof(FreeBlock));
}

}  // namespace hw::detail
