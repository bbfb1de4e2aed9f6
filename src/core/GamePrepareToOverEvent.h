#pragma once
#include "core/GameEvent.h"

namespace hw {

// The level is about to be lost (nothing in the game raises it yet). Raising does nothing while
// the prepare-to-victory event is active; once active itself, it blocks that event for the rest
// of the level.
class GamePrepareToOverEvent : public GameEvent {
  HW_ASSET(GamePrepareToOverEvent)
 public:
  void Raise() override;

  // class-level: the asset of the current scene's GameEventsManager
  static bool IsActive();
  static void Invoke();
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

 protected:
  bool RunOnce() const override { return true; }
};

}  // namespace hw
