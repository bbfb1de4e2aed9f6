#pragma once
#include "core/ManagedPanelEvent.h"

namespace hw {

// Opens and closes the victory screen.
class VictoryPanelEvent : public ManagedPanelEvent<VictoryPanelEvent> {
  HW_ASSET(VictoryPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::victoryPanelEvent;
};

}  // namespace hw
