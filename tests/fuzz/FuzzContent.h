#pragma once
// One input of the content loader's fuzz target, shared by the fuzzer (ContentFuzz.cpp) and the
// corpus replay test (ContentCorpusTest.cpp): any bytes as a scene file, an asset file or an
// input script must give a result or messages, never a crash, a hang or a leak. The first byte
// picks the reader ('0' scene, '1' assets, '2' input script, or any byte modulo 3); scenes that
// load are made live and run for a few frames.
//
// corpus/ holds seed inputs in that form, among them the shapes of past faults.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/InputScript.h"
#include "platform/animation/PlatformTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/HeadlessServices.h"

namespace hw::fuzz {

inline std::string FixtureContent() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../fixtures/content/play";
}

inline const TypeRegistry& Types() {
  static TypeRegistry types = [] {
    TypeRegistry t;
    RegisterPlatformTypes(t);
    RegisterGameTypes(t);
    return t;
  }();
  return types;
}

struct World {
  Game game;
  std::unique_ptr<ContentLoader> loader;
  World() {
    game.SetLog(std::make_unique<MemoryLog>());
    loader = std::make_unique<ContentLoader>(game, Types(), FixtureContent());
    std::vector<std::string> errors;
    loader->LoadAssets(errors);
    game.SetSceneSource(loader->Source());
  }
  ~World() {
    game.NewScene("");
    loader.reset();
  }
};

// Empty when the input was handled; otherwise what went wrong without a memory error.
inline std::string FuzzContent(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  const int mode = data[0] % 3;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> errors;
  if (mode == 0) {
    static World world;
    auto scene = world.loader->BuildSceneText(text, "fuzz.json", "", errors);
    if (!scene && errors.empty()) return "a scene refused without saying why";
    if (scene) {
      world.game.SetScene(std::move(scene));
      for (int i = 0; i < 3; ++i) world.game.Frame(0.25f);
      world.game.NewScene("");
      static_cast<MemoryLog&>(world.game.GetLog()).lines.clear();
    }
  } else if (mode == 1) {
    Game game;
    game.SetLog(std::make_unique<MemoryLog>());
    ContentLoader loader(game, Types(), FixtureContent());
    bool ok = loader.LoadAssetTexts({{"fuzz.json", text}}, errors);
    if (!ok && errors.empty()) return "assets refused without saying why";
    if (ok) loader.BuildScene("runner", errors);  // the fixture scene against the fuzzed assets
  } else {
    InputScript script;
    script.Parse(text, "fuzz.jsonl", errors);
    InputState input;
    for (int f = 0; f < 8; ++f) script.Apply(f, input);
  }
  return {};
}

}  // namespace hw::fuzz
