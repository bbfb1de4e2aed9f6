#pragma once
#include "core/ManagedGameEvent.h"

namespace hw {

// The level is won and its countdown has run out. Invoke() also shows the victory panel,
// after the event's own listeners.
class VictoryEvent : public ManagedGameEvent<VictoryEvent> {
  HW_ASSET(VictoryEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::victoryEvent;
  static void Invoke();  // raises, then shows the panel

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
