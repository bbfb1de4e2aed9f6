#pragma once
#include <utility>

#include "core/GameResource.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Event.h"

namespace hw {

// A value of type T: the current value, the designer-set default and the chain of listeners
// that hear every write.
//
// Writing always saves and notifies, even when the new value equals the current one. Listeners
// get the new value only, synchronously inside the write, in registration order. Loading
// (OnAwake) neither saves nor notifies: components read the current value themselves when they
// start.
template <class T>
class GameResourceOf : public GameResource {
 public:
  using Listener = typename Event<T>::Callback;

  // value
  const T& value() const { return value_; }
  void setValue(T newValue) {
    T previous = std::move(value_);
    value_ = std::move(newValue);
    SaveValue();
    OnValueChanged(previous, value_);
    if (!listener.Empty()) listener.Invoke(value_);
  }

  // listeners: the same callback twice is called twice; removing takes the most recent one
  void RegisterListener(Listener callback) { listener += std::move(callback); }
  void UnRegisterListener(const Listener& callback) { listener -= callback; }
  size_t ListenerCount() const { return listener.Count(); }

  // scene lifecycle
  void ClearEvents() override { listener.Clear(); }
  void OnAwake() override {
    value_ = LoadValue();
    loaded = true;
  }

  void Reflect(Fields& fields) override {
    GameResource::Reflect(fields);
    fields("defaultValue", defaultValue);
  }

  T defaultValue{};  // used when nothing is stored, and by the values that are never stored

 protected:
  virtual T LoadValue() = 0;     // where the value comes from when a scene starts
  virtual void SaveValue() = 0;  // writes the current value through, or does nothing
  virtual void OnValueChanged(const T& previous, const T& current) {
    (void)previous;
    (void)current;
  }

  Event<T> listener;

 private:
  T value_{};
};

// A value that is never stored: it starts from `defaultValue` at every scene start.
template <class T>
class UnsavedResource : public GameResourceOf<T> {
 protected:
  std::string PrefsKey() const override { return {}; }
  T LoadValue() override { return this->defaultValue; }
  void SaveValue() override {}
};

}  // namespace hw
