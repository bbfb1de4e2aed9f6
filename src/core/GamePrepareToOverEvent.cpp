#include "core/GamePrepareToOverEvent.h"

#include "core/GameEventsManager.h"
#include "core/GamePrepareToVictoryEvent.h"

namespace hw {

HW_DEFINE_ASSET(GamePrepareToOverEvent)

namespace {
GamePrepareToOverEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::gamePrepareToOverEvent,
                                    "GamePrepareToOverEvent");
}
}  // namespace

void GamePrepareToOverEvent::Raise() {
  // Raised straight on the asset (an animation event) with no manager in the scene, there is no
  // victory to exclude.
  const GameEventsManager* manager = GameEventsManager::Instance();
  const GamePrepareToVictoryEvent* victory = manager ? manager->gamePrepareToVictoryEvent : nullptr;
  if (victory && victory->Active()) return;
  GameEvent::Raise();
}

bool GamePrepareToOverEvent::IsActive() {
  return Current().Active();
}
void GamePrepareToOverEvent::Invoke() {
  Current().Raise();
}
void GamePrepareToOverEvent::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void GamePrepareToOverEvent::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
