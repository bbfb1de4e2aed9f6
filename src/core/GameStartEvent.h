#pragma once
#include "core/ManagedGameEvent.h"

namespace hw {

// The player tapped the start screen: the gameplay screen shows and the truck may move.
class GameStartEvent : public ManagedGameEvent<GameStartEvent> {
  HW_ASSET(GameStartEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gameStartEvent;

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
