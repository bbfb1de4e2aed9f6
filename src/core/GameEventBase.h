#pragma once
#include "platform/engine/Asset.h"

namespace hw {

// A moment of a level that components listen to and anyone can raise: an event asset shared by
// every scene. A plain event is active once raised; a panel event is active while shown. The
// scene's GameEventCollector resets every event that got a listener when the scene ends.
class GameEventBase : public Asset {
 public:
  virtual bool HasListener() const = 0;
  // Back to inactive; subclasses also drop their listeners.
  virtual void Clear();
  void ResetActivation();  // back to inactive, listeners kept
  bool Active() const { return isActive; }

 protected:
  // True when the event may fire only once until it is reset.
  virtual bool RunOnce() const = 0;
  // False when the event fires once and is active; otherwise makes it active and answers true.
  bool CanRaise();
  // Hands the event to the current scene's collector (throws when the scene has none).
  static void RegisterToGameEventCollector(GameEventBase& gameEvent);
  // Throws naming `what` unless the current scene has a collector; registrations check first,
  // so a listener is never left behind where no collector will drop it.
  static void RequireCollector(const char* what);

  bool isActive = false;
};

}  // namespace hw
