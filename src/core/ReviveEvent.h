#pragma once
#include "core/ManagedGameEvent.h"

namespace hw {

// The player revives after a loss (nothing in the game raises it yet; animation events can).
class ReviveEvent : public ManagedGameEvent<ReviveEvent> {
  HW_ASSET(ReviveEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::reviveEvent;

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
