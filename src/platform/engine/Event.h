#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace hw {

// A multicast callback chain. Registration order is call order; the same callback added twice
// is called twice; removing takes the most recent matching registration and does nothing when
// there is none.
//
// Callbacks are compared by identity, so a registration is a (owner, function) pair: register a
// member with `Bind(this, &T::Method)` or a free function with `Callback(fn)`. Lambdas with
// captures are allowed too; they can only be removed through the handle that `Add` returns.
template <class... Args>
class Event {
 public:
  struct Callback {
    std::function<void(Args...)> call;
    const void* owner = nullptr;  // identity, with `key`
    std::uintptr_t key = 0;

    Callback() = default;
    Callback(void (*fn)(Args...))
        : call(fn), owner(nullptr), key(reinterpret_cast<std::uintptr_t>(fn)) {}
    Callback(std::function<void(Args...)> fn, const void* o, std::uintptr_t k)
        : call(std::move(fn)), owner(o), key(k) {}
    bool Same(const Callback& other) const { return owner == other.owner && key == other.key; }
  };

  // Adds a registration; returns it so that an anonymous lambda can be removed later.
  const Callback& Add(Callback cb) {
    callbacks_.push_back(std::move(cb));
    return callbacks_.back();
  }
  // Removes the most recent registration equal to `cb`.
  bool Remove(const Callback& cb) {
    for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it) {
      if (it->Same(cb)) {
        callbacks_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  Event& operator+=(Callback cb) {
    Add(std::move(cb));
    return *this;
  }
  Event& operator-=(const Callback& cb) {
    Remove(cb);
    return *this;
  }
  void Clear() { callbacks_.clear(); }
  bool Empty() const { return callbacks_.empty(); }
  size_t Count() const { return callbacks_.size(); }

  // Calls every registration in order. A callback added while the chain runs is not called in
  // this round; one removed while it runs is still called in this round (the chain is copied).
  void Invoke(Args... args) const {
    if (callbacks_.empty()) return;
    if (callbacks_.size() == 1) {
      auto cb = callbacks_.front().call;  // copy: the callback may clear the chain
      cb(args...);
      return;
    }
    std::vector<Callback> snapshot = callbacks_;
    for (const Callback& cb : snapshot) cb.call(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::vector<Callback> callbacks_;
};

// Binds a member function of an object as an event callback with a stable identity.
template <class T, class... Args>
typename Event<Args...>::Callback Bind(T* self, void (T::*method)(Args...)) {
  std::uintptr_t key = 0;
  static_assert(sizeof(method) >= sizeof(key));
  std::memcpy(&key, &method, sizeof(key));
  return typename Event<Args...>::Callback([self, method](Args... a) { (self->*method)(a...); },
                                           self, key);
}

}  // namespace hw
