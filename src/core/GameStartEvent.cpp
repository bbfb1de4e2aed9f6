#include "core/GameStartEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(GameStartEvent)

namespace {
GameStartEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::gameStartEvent, "GameStartEvent");
}
}  // namespace

void GameStartEvent::Invoke() {
  Current().Raise();
}
void GameStartEvent::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void GameStartEvent::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
