#include "core/GameOverPanelEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(GameOverPanelEvent)

namespace {
GameOverPanelEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::gameOverPanelEvent, "GameOverPanelEvent");
}
}  // namespace

void GameOverPanelEvent::ShowPanel() {
  Current().Show();
}
void GameOverPanelEvent::HidePanel() {
  Current().Hide();
}
void GameOverPanelEvent::RegisterShow(Listener callback) {
  Current().RegisterShowListener(std::move(callback));
}
void GameOverPanelEvent::RegisterHide(Listener callback) {
  Current().RegisterHideListener(std::move(callback));
}

}  // namespace hw
