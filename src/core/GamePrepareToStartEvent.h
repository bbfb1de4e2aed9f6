#pragma once
#include "core/ManagedGameEvent.h"

namespace hw {

// Before the start of a level (nothing in the game raises it yet; animation events can).
class GamePrepareToStartEvent : public ManagedGameEvent<GamePrepareToStartEvent> {
  HW_ASSET(GamePrepareToStartEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gamePrepareToStartEvent;

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
