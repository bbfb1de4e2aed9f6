#pragma once
#include "core/GameEvent.h"

namespace hw {

// The level is won and its countdown has run out. Invoke() also shows the victory panel,
// after the event's own listeners.
class VictoryEvent : public GameEvent {
  HW_ASSET(VictoryEvent)
 public:
  // class-level: the asset of the current scene's GameEventsManager
  static void Invoke();
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
