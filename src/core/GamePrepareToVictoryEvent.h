#pragma once
#include "core/ManagedGameEvent.h"
#include "platform/engine/Sequence.h"

namespace hw {

// Every construction site of the level is complete. The first raise of a level (unless the
// prepare-to-over event is active) runs the listeners (victory staging), starts the 5-second
// victory countdown on the scene's GameEventsManager and adds 1 to the real level number, which
// is stored at once so the level counts as won even if the program ends during the countdown.
// Once active it blocks the prepare-to-over event for the rest of the level, and the other way
// round.
class GamePrepareToVictoryEvent : public ManagedGameEvent<GamePrepareToVictoryEvent> {
  HW_ASSET(GamePrepareToVictoryEvent)
 public:
  static constexpr float kVictoryDelay = 5.0f;  // seconds of game time to the victory event

  void Raise() override;

  static constexpr auto kManagerField = &GameEventsManager::gamePrepareToVictoryEvent;

 protected:
  bool RunOnce() const override { return true; }

 private:
  Sequence CallVictoryEvent();  // runs on the GameEventsManager component
};

}  // namespace hw
