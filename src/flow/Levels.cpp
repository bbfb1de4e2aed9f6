/*
 * Picks and loads the scene for a level number, and ties a timeline to an animator state. The
 * level number is kept in RealLevelNumber, not in the manager: the two force jumps write it first
 * and then go through LoadLevel, which turns it into an index into the current manager's list.
 * Awake settles that list, so a load has to come after it.
 */
#include "flow/Levels.h"

#include <limits>

#include "core/Values.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Timeline.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_ASSET(SceneList)

void SceneList::Reflect(Fields& fields) {
  fields("scenes", scenes);
}

HW_DEFINE_COMPONENT(LevelManager)

namespace {
LevelManager& Current(const char* what) {
  return RequireInstance(LevelManager::Instance(), what, "no LevelManager in the scene");
}
}  // namespace

void LevelManager::Reflect(Fields& fields) {
  fields("allScenes", allScenes);
  fields("sceneList", sceneList);
}

void LevelManager::Awake() {
  game().SetManager(this);
  // The list is copied, so a later change to the asset does not reach this manager; an asset with
  // no scenes empties `allScenes` too.
  if (sceneList) allScenes = sceneList->scenes;
}

void LevelManager::OnDestroy() {
  game().ClearManager(this);
}

int LevelManager::SceneIndex(int levelNumber, int count) {
  if (count <= 0 || levelNumber < 1) return -1;
  // With 3 scenes, levels 1, 2 and 3 give 0, 1 and 2, and level 4 gives 3 % 3 = 0 again. The guard
  // above keeps a zero count out of the division.
  return (levelNumber - 1) % count;
}

bool LevelManager::LoadLevel() {
  LevelManager& manager = Current("LevelManager.LoadLevel");
  Game& game = manager.game();
  const int level = RealLevelNumber::Value();
  const int count = static_cast<int>(manager.allScenes.size());
  const int index = SceneIndex(level, count);
  if (index < 0) {
    game.GetLog().Line(count == 0 ? "LevelManager: allScenes is empty; no level scene loaded"
                                  : "LevelManager: real level number " + std::to_string(level) +
                                        " is below 1; no level scene loaded");
    return false;
  }
  const std::string& name = manager.allScenes[static_cast<size_t>(index)];
  if (!game.LoadScene(name)) {
    game.GetLog().Line("LevelManager: level scene '" + name + "' could not be loaded");
    return false;
  }
  return true;
}

bool LevelManager::NextLevel() {
  return LoadLevel();
}

bool LevelManager::ForceNextLevel() {
  // Only the check matters here, the result is dropped; it stands ahead of the write to the stored
  // number.
  Current("LevelManager.ForceNextLevel");
  const int level = RealLevelNumber::Value();
  // At the largest int the number stays as it is, since adding 1 would overflow; LoadLevel then
  // loads that same level.
  if (level < std::numeric_limits<int>::max()) RealLevelNumber::SetValue(level + 1);
  return LoadLevel();
}

bool LevelManager::ForcePrevLevel() {
  Current("LevelManager.ForcePrevLevel");
  const int level = RealLevelNumber::Value();
  // 5 becomes 4, while 1, 0 and negative numbers are all written as 1.
  RealLevelNumber::SetValue(level > 1 ? level - 1 : 1);
  return LoadLevel();
}

bool LevelManager::RestartLevel() {
  Game& game = Current("LevelManager.RestartLevel").game();
  Scene* active = game.ActiveScene();
  // The scene is found by its own name, so the level number is neither read nor written.
  if (!active || !game.LoadScene(active->Name())) {
    game.GetLog().Line("LevelManager: the active scene could not be loaded again");
    return false;
  }
  return true;
}

HW_DEFINE_COMPONENT(Loading)

void Loading::Start() {
  LevelManager::LoadLevel();
}

HW_DEFINE_ASSET(PlayTimeline)

void PlayTimeline::Reflect(Fields& fields) {
  fields("timeline", timeline);
}

void PlayTimeline::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  graph = PlaybackGraph::Create();  // ends the graph of an entry that had no exit
  output = graph.CreateAnimationOutput("animation", animator);
  // The output needs its source before Play starts the graph.
  output.SetSource(timeline, animator.gameObject());
  graph.Play();
}

void PlayTimeline::OnStateExit(Animator&, const AnimatorStateInfo&) {
  graph.Destroy();
}

HW_DEFINE_COMPONENT(uGUITools)
HW_DEFINE_COMPONENT(ScreenShot)
HW_DEFINE_COMPONENT(PlayerData)
HW_DEFINE_ASSET(GameStat)

}  // namespace hw
