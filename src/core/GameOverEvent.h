#pragma once
#include "core/ManagedGameEvent.h"

namespace hw {

// The level is lost (nothing in the game raises it yet). Invoke() also shows the game-over
// panel, after the event's own listeners.
class GameOverEvent : public ManagedGameEvent<GameOverEvent> {
  HW_ASSET(GameOverEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gameOverEvent;
  static void Invoke();  // raises, then shows the panel

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
