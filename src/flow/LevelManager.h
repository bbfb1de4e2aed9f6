#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class SceneList;

// Turns the real level number into a level scene: level n plays entry (n - 1) mod count of
// `allScenes`, so the scenes repeat in a cycle while the number keeps counting. Placed in the
// boot scene and in every level scene; publishes itself as `Instance`.
//
// Loads go through Game::LoadScene and happen at the start of the next frame. Each operation
// answers false, and logs a line naming the reason, when it loads nothing.
class LevelManager : public Component {
  HW_COMPONENT(LevelManager)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // class-level
  static LevelManager* Instance() { return instance; }
  static bool LoadLevel();       // the scene of the real level number
  static bool NextLevel();       // the number was raised when the level was won
  static bool ForceNextLevel();  // real level number + 1, then LoadLevel
  static bool ForcePrevLevel();  // real level number - 1, never below 1, then LoadLevel
  static bool RestartLevel();    // the active scene again; stored progress stays

  // The index into a list of `count` scenes for a level number; -1 when the number is below 1
  // or the list is empty.
  static int SceneIndex(int levelNumber, int count);

  // designer-set
  std::vector<std::string> allScenes;  // play order; replaced by `sceneList` when that is set
  SceneList* sceneList = nullptr;

 private:
  static LevelManager* instance;
};

}  // namespace hw
