#pragma once
#include "core/GameEvent.h"

namespace hw {

// The level is lost (nothing in the game raises it yet). Invoke() also shows the game-over
// panel, after the event's own listeners.
class GameOverEvent : public GameEvent {
  HW_ASSET(GameOverEvent)
 public:
  // class-level: the asset of the current scene's GameEventsManager
  static void Invoke();
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
