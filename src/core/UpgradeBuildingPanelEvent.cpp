#include "core/UpgradeBuildingPanelEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(UpgradeBuildingPanelEvent)

namespace {
UpgradeBuildingPanelEvent& Current() {
  return GameEventsManager::Require(&GameEventsManager::upgradeBuildingPanelEvent,
                                    "UpgradeBuildingPanelEvent");
}
}  // namespace

bool UpgradeBuildingPanelEvent::IsActive() {
  return Current().Active();
}
void UpgradeBuildingPanelEvent::ShowPanel() {
  Current().Show();
}
void UpgradeBuildingPanelEvent::HidePanel() {
  Current().Hide();
}
void UpgradeBuildingPanelEvent::RegisterShow(Listener callback) {
  Current().RegisterShowListener(std::move(callback));
}
void UpgradeBuildingPanelEvent::RegisterHide(Listener callback) {
  Current().RegisterHideListener(std::move(callback));
}
void UpgradeBuildingPanelEvent::ClearEvents() {
  Current().Clear();
}

}  // namespace hw
