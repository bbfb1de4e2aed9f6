/*
 * Runs and keeps the listener list of an event without payload, leaving the activation rule to
 * GameEventBase.
 */
#include "core/GameEvent.h"

namespace hw {

void GameEvent::Raise() {
  // CanRaise stays on the left because it also marks the event active, even with no listeners.
  if (CanRaise() && !listener.Empty()) listener.Invoke();
}

void GameEvent::RegisterListener(Listener callback) {
  RequireCollector(Name().c_str());
  listener += std::move(callback);
  RegisterToGameEventCollector(*this);
}

void GameEvent::UnRegisterListener(const Listener& callback) {
  listener -= callback;
}

void GameEvent::Clear() {
  GameEventBase::Clear();
  listener.Clear();
}

}  // namespace hw
