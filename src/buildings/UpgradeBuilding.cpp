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
  carriageInside = true;
  if (IsUnlocked())
    UpgradeBuildingPanelEvent::ShowPanel();
  else
    TaskableBuilding::OnCarriageEnter(truck);
}

void UpgradeBuilding::OnCarriageExit(CarriageData& truck) {
  carriageInside = false;
  if (IsUnlocked()) UpgradeBuildingPanelEvent::HidePanel();
  TaskableBuilding::OnCarriageExit(truck);
}

void UpgradeBuilding::Unlock() {
  TaskableBuilding::Unlock();
  if (carriageInside) UpgradeBuildingPanelEvent::ShowPanel();
}

}  // namespace hw
