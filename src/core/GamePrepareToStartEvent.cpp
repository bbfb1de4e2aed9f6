#include "core/GamePrepareToStartEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(GamePrepareToStartEvent)

namespace {
GamePrepareToStartEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::gamePrepareToStartEvent,
                                    "GamePrepareToStartEvent");
}
}  // namespace

void GamePrepareToStartEvent::Invoke() {
  Current().Raise();
}
void GamePrepareToStartEvent::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void GamePrepareToStartEvent::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
