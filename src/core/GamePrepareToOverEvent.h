#pragma once
#include "core/ManagedGameEvent.h"

namespace hw {

// The level is about to be lost (nothing in the game raises it yet). Raising does nothing while
// the prepare-to-victory event is active; once active itself, it blocks that event for the rest
// of the level.
class GamePrepareToOverEvent : public ManagedGameEvent<GamePrepareToOverEvent> {
  HW_ASSET(GamePrepareToOverEvent)
 public:
  void Raise() override;

  static constexpr auto kManagerField = &GameEventsManager::gamePrepareToOverEvent;

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
