#pragma once
#include "buildings/TaskableBuilding.h"

namespace hw {

// The upgrade station: an unlockable building whose panel (UpgradeBuildingPanel) opens while
// the truck stands in its trigger once it is unlocked, through UpgradeBuildingPanelEvent.
// Every collider of the truck that enters asks for the panel; it closes when the last has left.
// The unlock opens the panel only while the truck is still inside (the last payment may land
// after it drove off).
class UpgradeBuilding : public TaskableBuilding {
  HW_COMPONENT(UpgradeBuilding)
 public:
  static UpgradeBuilding* Instance() { return instance; }
  void Awake() override;
  void OnDestroy() override;
  std::string BuildingName() const override { return "UpgradeBuilding"; }

  void OnCarriageEnter(CarriageData& truck) override;
  void OnCarriageExit(CarriageData& truck) override;
  void Unlock() override;

 private:
  static UpgradeBuilding* instance;
};

}  // namespace hw
