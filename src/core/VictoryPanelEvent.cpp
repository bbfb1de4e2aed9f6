#include "core/VictoryPanelEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(VictoryPanelEvent)

namespace {
VictoryPanelEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::victoryPanelEvent, "VictoryPanelEvent");
}
}  // namespace

void VictoryPanelEvent::ShowPanel() {
  Current().Show();
}
void VictoryPanelEvent::HidePanel() {
  Current().Hide();
}
void VictoryPanelEvent::RegisterShow(Listener callback) {
  Current().RegisterShowListener(std::move(callback));
}
void VictoryPanelEvent::RegisterHide(Listener callback) {
  Current().RegisterHideListener(std::move(callback));
}

}  // namespace hw
