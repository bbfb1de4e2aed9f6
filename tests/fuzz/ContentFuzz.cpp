// libFuzzer target for the content loader: any bytes as a scene file, an asset file or an input
// script must give a result or messages, never a crash, a hang or a leak. The first byte picks
// the reader; scenes that load are made live and run for a few frames.
//
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DHW_FUZZ=ON -DHW_BUILD_BENCH=OFF \
//     -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
//   ninja -C build/fuzz content_fuzz
//   build/fuzz/tests/content_fuzz -max_total_time=300 -max_len=4096 CORPUS_DIR \
//     tests/fixtures/content/play/scenes tests/fixtures/content/probe/scenes
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "app/InputScript.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/HeadlessServices.h"

namespace {

std::string FixtureContent() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../fixtures/content/play";
}

const hw::TypeRegistry& Types() {
  static hw::TypeRegistry types = [] {
    hw::TypeRegistry t;
    hw::RegisterPlatformTypes(t);
    hw::RegisterGameTypes(t);
    return t;
  }();
  return types;
}

struct World {
  hw::Game game;
  std::unique_ptr<hw::ContentLoader> loader;
  World() {
    game.SetLog(std::make_unique<hw::MemoryLog>());
    loader = std::make_unique<hw::ContentLoader>(game, Types(), FixtureContent());
    std::vector<std::string> errors;
    loader->LoadAssets(errors);
    game.SetSceneSource(loader->Source());
  }
  ~World() {
    game.NewScene("");
    loader.reset();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> errors;
  if (mode == 0) {
    static World world;
    auto scene = world.loader->BuildSceneText(text, "fuzz.json", "", errors);
    if (!scene && errors.empty()) __builtin_trap();  // refused without saying why
    if (scene) {
      world.game.SetScene(std::move(scene));
      for (int i = 0; i < 3; ++i) world.game.Frame(0.25f);
      world.game.NewScene("");
      static_cast<hw::MemoryLog&>(world.game.GetLog()).lines.clear();
    }
  } else if (mode == 1) {
    hw::Game game;
    game.SetLog(std::make_unique<hw::MemoryLog>());
    hw::ContentLoader loader(game, Types(), FixtureContent());
    bool ok = loader.LoadAssetTexts({{"fuzz.json", text}}, errors);
    if (!ok && errors.empty()) __builtin_trap();
    if (ok) {  // the fixture scene against the fuzzed assets
      loader.BuildScene("runner", errors);
    }
  } else {
    hw::InputScript script;
    script.Parse(text, "fuzz.jsonl", errors);
    hw::InputState input;
    for (int f = 0; f < 8; ++f) script.Apply(f, input);
  }
  return 0;
}
