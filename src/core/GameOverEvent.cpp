#include "core/GameOverEvent.h"

#include "core/GameEventsManager.h"
#include "core/GameOverPanelEvent.h"

namespace hw {

HW_DEFINE_ASSET(GameOverEvent)

namespace {
GameOverEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::gameOverEvent, "GameOverEvent");
}
}  // namespace

void GameOverEvent::Invoke() {
  Current().Raise();
  GameOverPanelEvent::ShowPanel();
}
void GameOverEvent::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void GameOverEvent::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
