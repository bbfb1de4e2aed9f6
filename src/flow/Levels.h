#pragma once
// Levels: the scene list, the level manager that loads them in turn, the loading screen, the
// timeline player and the inert types the rules name.
#include <string>
#include <vector>

#include "platform/animation/PlaybackGraph.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"

namespace hw {

class Fields;

// The level scenes in play order, kept once in the assets so that every scene's LevelManager
// refers to the same list.
class SceneList : public Asset {
  HW_ASSET(SceneList)
 public:
  void Reflect(Fields& fields) override;

  std::vector<std::string> scenes;
};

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
  static LevelManager* Instance() { return Game::CurrentManager<LevelManager>(); }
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
};

// The boot scene's step: in its first frame it loads the level scene of the real level number,
// which the boot scene's GameResourceManager has loaded by then.
class Loading : public Component {
  HW_COMPONENT(Loading)
 public:
  void Start() override;
};

class Timeline;

// Plays `timeline` on the state machine's object while the state it is attached to is active:
// a new playback graph at every entry, destroyed at the exit. Entering again without an exit
// replaces the graph; the engine drops a graph whose state was left or whose state machine is
// gone, so nothing plays on after either.
class PlayTimeline : public StateMachineBehaviour {
  HW_ASSET(PlayTimeline)
 public:
  void Reflect(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

  const PlaybackGraph& Graph() const { return graph; }
  const AnimationOutput& Output() const { return output; }

  Timeline* timeline = nullptr;  // designer-set

 private:
  PlaybackGraph graph;
  AnimationOutput output;
};

// Types that content may name and that do nothing: an interface toolbox, a screenshot taker,
// the player's record and a statistics data asset. They have no fields and no behaviour.

class uGUITools : public Component {
  HW_COMPONENT(uGUITools)
};

class ScreenShot : public Component {
  HW_COMPONENT(ScreenShot)
};

class PlayerData : public Component {
  HW_COMPONENT(PlayerData)
};

class GameStat : public Asset {
  HW_ASSET(GameStat)
};

}  // namespace hw
