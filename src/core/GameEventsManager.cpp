/*
 * Publishes the scene's manager and binds its event fields to content. The class-level event
 * operations go through this one pointer, so they work only between Awake and OnDestroy.
 */
#include "core/GameEventsManager.h"

#include "core/GameEvents.h"
#include "core/PanelEvents.h"
#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(GameEventsManager)

GameEventsManager* GameEventsManager::instance = nullptr;

void GameEventsManager::Reflect(Fields& fields) {
  // The quoted names are the keys content uses, so renaming one without the content breaks that
  // binding.
  fields("gameOverEvent", gameOverEvent);
  fields("gamePrepareToOverEvent", gamePrepareToOverEvent);
  fields("gamePrepareToStartEvent", gamePrepareToStartEvent);
  fields("gamePrepareToVictoryEvent", gamePrepareToVictoryEvent);
  fields("gameStartEvent", gameStartEvent);
  fields("reviveEvent", reviveEvent);
  fields("victoryEvent", victoryEvent);
  fields("gameOverPanelEvent", gameOverPanelEvent);
  fields("upgradeBuildingPanelEvent", upgradeBuildingPanelEvent);
  fields("victoryPanelEvent", victoryPanelEvent);
}

void GameEventsManager::Awake() {
  instance = this;
}

void GameEventsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace hw
