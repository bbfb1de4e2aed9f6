/*
 * Carries a level to its end. Preparing for victory and preparing for loss exclude each other:
 * each checks the other's active flag through the manager before raising. A won level then waits
 * out a countdown before the victory event and its panel.
 */
#include "core/GameEvents.h"

#include <limits>

#include "core/GameEventsManager.h"
#include "core/PanelEvents.h"
#include "core/RealLevelNumber.h"
#include "core/RequireInstance.h"

namespace hw {

HW_DEFINE_ASSET(GamePrepareToStartEvent)
HW_DEFINE_ASSET(GameStartEvent)
HW_DEFINE_ASSET(GamePrepareToVictoryEvent)
HW_DEFINE_ASSET(VictoryEvent)
HW_DEFINE_ASSET(GamePrepareToOverEvent)
HW_DEFINE_ASSET(GameOverEvent)
HW_DEFINE_ASSET(ReviveEvent)

void GamePrepareToVictoryEvent::Raise() {
  GameEventsManager& manager = RequireInstance(GameEventsManager::Instance(), Name().c_str(),
                                               "no GameEventsManager in the scene");
  const GamePrepareToOverEvent* over = manager.gamePrepareToOverEvent;
  // GameEvent::Raise does not report a refusal, so isActive is tested here too; otherwise a second
  // raise would start another countdown and add another level.
  if ((over && over->Active()) || isActive) return;
  GameEvent::Raise();
  manager.StartSequence(CallVictoryEvent());
  const int level = RealLevelNumber::Value();
  // Level 7 becomes 8, while the largest int stays as it is, since adding 1 would overflow.
  if (level < std::numeric_limits<int>::max()) RealLevelNumber::SetValue(level + 1);
}

Sequence GamePrepareToVictoryEvent::CallVictoryEvent() {
  co_await Seconds{kVictoryDelay};
  VictoryEvent::Invoke();
}

void VictoryEvent::Invoke() {
  ManagedGameEvent::Invoke();
  VictoryPanelEvent::ShowPanel();
}

void GamePrepareToOverEvent::Raise() {
  // Raised straight on the asset (an animation event) with no manager in the scene, there is no
  // victory to exclude.
  const GameEventsManager* manager = GameEventsManager::Instance();
  const GamePrepareToVictoryEvent* victory = manager ? manager->gamePrepareToVictoryEvent : nullptr;
  if (victory && victory->Active()) return;
  GameEvent::Raise();
}

void GameOverEvent::Invoke() {
  ManagedGameEvent::Invoke();
  GameOverPanelEvent::ShowPanel();
}

}  // namespace hw
