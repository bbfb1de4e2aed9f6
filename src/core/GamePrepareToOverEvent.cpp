#include "core/GamePrepareToOverEvent.h"

#include "core/GameEventsManager.h"
#include "core/GamePrepareToVictoryEvent.h"

namespace hw {

HW_DEFINE_ASSET(GamePrepareToOverEvent)

void GamePrepareToOverEvent::Raise() {
  // Raised straight on the asset (an animation event) with no manager in the scene, there is no
  // victory to exclude.
  const GameEventsManager* manager = GameEventsManager::Instance();
  const GamePrepareToVictoryEvent* victory = manager ? manager->gamePrepareToVictoryEvent : nullptr;
  if (victory && victory->Active()) return;
  GameEvent::Raise();
}

}  // namespace hw
