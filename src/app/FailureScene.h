#pragma once
#include <memory>
#include <string>
#include <vector>

namespace hw {

class Game;
class Scene;

// What the player sees when a scene cannot be loaded during play: a scene of its own, named
// kName, whose full-screen interface shows the scene's name and the loader's messages (the
// first lines of them, as many as fit), in place of an empty or stale screen. It holds engine
// interface components only, so any front end draws it.
class FailureScene {
 public:
  static constexpr const char* kName = "load failure";
  static constexpr size_t kMaxLines = 12;

  static std::unique_ptr<Scene> Build(Game& game, const std::string& sceneName,
                                      const std::vector<std::string>& errors);
  // The text the scene shows.
  static std::string Message(const std::string& sceneName, const std::vector<std::string>& errors);
};

}  // namespace hw
