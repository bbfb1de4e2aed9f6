#pragma once
#include "core/ManagedPanelEvent.h"

namespace hw {

// Opens and closes the upgrade panel: shown when the truck enters the upgrade station or the
// station is unlocked, hidden when the truck leaves or the panel is closed.
class UpgradeBuildingPanelEvent : public ManagedPanelEvent<UpgradeBuildingPanelEvent> {
  HW_ASSET(UpgradeBuildingPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::upgradeBuildingPanelEvent;
};

}  // namespace hw
