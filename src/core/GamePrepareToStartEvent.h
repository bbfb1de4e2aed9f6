#pragma once
#include "core/GameEvent.h"

namespace hw {

// Before the start of a level (nothing in the game raises it yet; animation events can).
class GamePrepareToStartEvent : public GameEvent {
  HW_ASSET(GamePrepareToStartEvent)
 public:
  // class-level: the asset of the current scene's GameEventsManager
  static void Invoke();
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
