#pragma once
#include "core/GameEvent.h"

namespace hw {

// The player revives after a loss (nothing in the game raises it yet; animation events can).
class ReviveEvent : public GameEvent {
  HW_ASSET(ReviveEvent)
 public:
  // class-level: the asset of the current scene's GameEventsManager
  static void Invoke();
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
