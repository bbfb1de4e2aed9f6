#pragma once
#include <utility>

#include "core/GameEventBase.h"
#include "platform/engine/Event.h"

namespace hw {

// A game event with a payload: as GameEvent, with Raise(obj) passing `obj` to every listener.
// Concrete payload events derive from it and add HW_ASSET and RunOnce.
template <class T>
class GameEventOf : public GameEventBase {
 public:
  using Listener = typename Event<T>::Callback;

  virtual void Raise(T obj) {
    if (CanRaise() && !listener.Empty()) listener.Invoke(std::move(obj));
  }

  void RegisterListener(Listener callback) {
    RequireCollector(Name().c_str());
    listener += std::move(callback);
    RegisterToGameEventCollector(*this);
  }
  void UnRegisterListener(const Listener& callback) { listener -= callback; }

  bool HasListener() const override { return !listener.Empty(); }
  void Clear() override {
    GameEventBase::Clear();
    listener.Clear();
  }

 protected:
  Event<T> listener;
};

}  // namespace hw
