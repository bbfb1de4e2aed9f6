#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"

namespace hw {

// The scene object or component a callback belongs to (none for a free function or a lambda).
// A callback whose target is destroyed is gone: it is never called again.
class ListenerTarget {
 public:
  ListenerTarget() = default;
  explicit ListenerTarget(Component* c) : component_(c), tracked_(c != nullptr) {}
  explicit ListenerTarget(GameObject* o) : object_(o), tracked_(o != nullptr) {}

  bool Gone() const { return tracked_ && !component_ && !object_; }
  Component* GetComponent() const { return component_.get(); }
  GameObject* GetObject() const { return object_.get(); }

 private:
  Ref<Component> component_;
  Ref<GameObject> object_;
  bool tracked_ = false;
};

namespace detail {
// Runs `run(context)` at the listener boundary of failure containment (see Event). Returns
// false when it threw.
bool RunListener(const ListenerTarget& target, void (*run)(void*), void* context) noexcept;
}  // namespace detail

// A multicast callback chain. Registration order is call order; the same callback added twice
// is called twice; removing takes the most recent matching registration and does nothing when
// there is none.
//
// Callbacks are compared by identity, so a registration is a (owner, function) pair: register a
// member with `Bind(this, &T::Method)` or a free function with `Callback(fn)`. Lambdas with
// captures are allowed too; they can only be removed through the handle that `Add` returns,
// which stays valid whatever else is added or removed.
//
// Lifetimes: `Bind` on a component (or a GameObject) keeps a Ref to it. Once it is destroyed its
// callbacks are skipped, in the round under way too, and dropped from the chain; so no call
// reaches a destroyed component, even when its owner forgot to unregister it. Whoever binds
// anything else (a plain object, a lambda's captures) keeps it alive while registered.
//
// Failures stay with the listener: a callback that throws is logged and the remaining ones still
// run. The failure of a callback bound to a component goes to that component's game log with
// its object path ("Level/Ground: GroundMaterialManager.listener: <what>"); any other goes to
// the process-wide failure hook of Contain.h (by default, standard error).
//
// An Event is for the main thread only, like every handle.
template <class... Args>
class Event {
 public:
  struct Callback {
    // shared, so that the copy a round takes of the chain allocates nothing
    std::shared_ptr<const std::function<void(Args...)>> call;
    const void* owner = nullptr;  // identity, with `key`
    std::uintptr_t key = 0;
    ListenerTarget target;

    Callback() = default;
    Callback(void (*fn)(Args...))
        : call(fn ? std::make_shared<const std::function<void(Args...)>>(fn) : nullptr),
          owner(nullptr),
          key(reinterpret_cast<std::uintptr_t>(fn)) {}
    Callback(std::function<void(Args...)> fn, const void* o, std::uintptr_t k,
             ListenerTarget t = {})
        : call(fn ? std::make_shared<const std::function<void(Args...)>>(std::move(fn)) : nullptr),
          owner(o),
          key(k),
          target(std::move(t)) {}

    bool Same(const Callback& other) const { return owner == other.owner && key == other.key; }
    // False once the target is destroyed, or when there is nothing to call.
    bool Alive() const { return call && !target.Gone(); }
    explicit operator bool() const { return call != nullptr; }
    // Calls it when alive, contained; false when it was not called or threw.
    bool Run(Args... args) const {
      if (!Alive()) return false;
      auto run = [&] { (*call)(args...); };
      using Runner = decltype(run);
      return detail::RunListener(
          target, [](void* r) { (*static_cast<Runner*>(r))(); }, &run);
    }
  };

  // A registration, as Add returns it; Remove(handle) removes exactly that one.
  struct Handle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Handle a, Handle b) { return a.id == b.id; }
  };

  Handle Add(Callback cb) {
    callbacks_.push_back(Entry{std::move(cb), ++serial_});
    return Handle{serial_};
  }
  // Removes the most recent live registration equal to `cb`.
  bool Remove(const Callback& cb) {
    for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it) {
      if (it->callback.Same(cb) && !it->callback.target.Gone()) {
        callbacks_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  // Removes the registration `handle` names, if it is still there.
  bool Remove(Handle handle) {
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                           [&](const Entry& e) { return e.id == handle.id; });
    if (it == callbacks_.end()) return false;
    callbacks_.erase(it);
    return true;
  }
  Event& operator+=(Callback cb) {
    Add(std::move(cb));
    return *this;
  }
  Event& operator-=(const Callback& cb) {
    Remove(cb);
    return *this;
  }
  Event& operator-=(Handle handle) {
    Remove(handle);
    return *this;
  }
  void Clear() { callbacks_.clear(); }
  // Live registrations only: a callback whose target is gone no longer counts.
  bool Empty() const {
    return std::none_of(callbacks_.begin(), callbacks_.end(),
                        [](const Entry& e) { return !e.callback.target.Gone(); });
  }
  size_t Count() const {
    return static_cast<size_t>(
        std::count_if(callbacks_.begin(), callbacks_.end(),
                      [](const Entry& e) { return !e.callback.target.Gone(); }));
  }

  // Calls every live registration in order. A callback added while the chain runs is not called
  // in this round; one removed while it runs is still called in this round (the chain is
  // copied), unless its target has been destroyed meanwhile.
  void Invoke(Args... args) {
    if (callbacks_.empty()) return;
    bool gone = false;
    if (callbacks_.size() == 1) {
      const Callback cb = callbacks_.front().callback;  // copy: it may clear the chain
      if (cb.target.Gone())
        gone = true;
      else
        cb.Run(args...);
    } else if (callbacks_.size() <= kInlineRound) {
      // the usual chain: a copy on the stack, no allocation
      std::array<Entry, kInlineRound> snapshot;
      const size_t n = callbacks_.size();
      std::copy(callbacks_.begin(), callbacks_.end(), snapshot.begin());
      for (size_t i = 0; i < n; ++i) gone |= !RunEntry(snapshot[i], args...);
    } else {
      const std::vector<Entry> snapshot = callbacks_;
      for (const Entry& e : snapshot) gone |= !RunEntry(e, args...);
    }
    if (gone) DropGone();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  static constexpr size_t kInlineRound = 8;
  struct Entry {
    Callback callback;
    uint64_t id = 0;
  };
  // Runs one entry of a round; false when its target is gone.
  static bool RunEntry(const Entry& e, Args... args) {
    if (e.callback.target.Gone()) return false;
    e.callback.Run(args...);
    return true;
  }
  void DropGone() {
    callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(),
                                    [](const Entry& e) { return e.callback.target.Gone(); }),
                     callbacks_.end());
  }

  std::vector<Entry> callbacks_;
  uint64_t serial_ = 0;
};

// Binds a member function of an object as an event callback with a stable identity. For a
// component or a GameObject the callback follows its lifetime (see Event).
template <class T, class... Args>
typename Event<Args...>::Callback Bind(T* self, void (T::*method)(Args...)) {
  std::uintptr_t key = 0;
  static_assert(sizeof(method) >= sizeof(key));
  std::memcpy(&key, &method, sizeof(key));
  ListenerTarget target;
  if constexpr (std::is_base_of_v<Component, T>)
    target = ListenerTarget(static_cast<Component*>(self));
  else if constexpr (std::is_same_v<T, GameObject>)
    target = ListenerTarget(self);
  return typename Event<Args...>::Callback([self, method](Args... a) { (self->*method)(a...); },
                                           self, key, std::move(target));
}

}  // namespace hw
