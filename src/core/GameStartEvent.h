#pragma once
#include "core/GameEvent.h"

namespace hw {

// The player tapped the start screen: the gameplay screen shows and the truck may move.
class GameStartEvent : public GameEvent {
  HW_ASSET(GameStartEvent)
 public:
  // class-level: the asset of the current scene's GameEventsManager
  static void Invoke();
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
