/*
 * Adds a panel to the base building's paying: enter, exit and unlock each run the base step first,
 * then ask for the panel by event.
 */
#include "buildings/UpgradeBuilding.h"

#include "core/PanelEvents.h"

namespace hw {

HW_DEFINE_COMPONENT(UpgradeBuilding)

UpgradeBuilding* UpgradeBuilding::instance = nullptr;

void UpgradeBuilding::Awake() {
  instance = this;
}

void UpgradeBuilding::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UpgradeBuilding::OnCarriageEnter(CarriageData& truck) {
  TaskableBuilding::OnCarriageEnter(truck);  // counts; while locked, the truck pays
  if (IsUnlocked()) UpgradeBuildingPanelEvent::ShowPanel();
}

void UpgradeBuilding::OnCarriageExit(CarriageData& truck) {
  TaskableBuilding::OnCarriageExit(truck);
  // The base call has already counted this exit, so the last collider to leave finds nobody
  // inside.
  if (IsUnlocked() && !CarriageInside()) UpgradeBuildingPanelEvent::HidePanel();
}

void UpgradeBuilding::Unlock() {
  TaskableBuilding::Unlock();
  if (CarriageInside()) UpgradeBuildingPanelEvent::ShowPanel();
}

}  // namespace hw
