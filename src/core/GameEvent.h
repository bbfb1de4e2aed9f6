#pragma once
#include "core/GameEventBase.h"
#include "platform/engine/Event.h"

namespace hw {

// A parameterless game event. Raising runs the listeners in registration order (once per
// registration) unless the event fires once and is already active; an event with no listener
// still becomes active when raised.
class GameEvent : public GameEventBase {
 public:
  using Listener = Event<>::Callback;

  virtual void Raise();

  // listeners; registering adds the event to the scene's collector, which resets it at the
  // scene's end. Removing takes the most recent registration; the collector keeps the event.
  void RegisterListener(Listener callback);
  void UnRegisterListener(const Listener& callback);
  size_t ListenerCount() const { return listener.Count(); }

  bool HasListener() const override { return !listener.Empty(); }
  void Clear() override;

 protected:
  Event<> listener;
};

}  // namespace hw
