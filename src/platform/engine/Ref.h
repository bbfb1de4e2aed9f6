#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace hw {

class Component;
class GameObject;
class Transform;

// A handle to a scene object or a component that reads null once its target is destroyed.
//
// Every scene object and component carries a Lifetime. The first handle made to it creates a
// small shared token; the Lifetime marks the token dead when the destroy is carried out (at the
// end of the frame for Destroy, at once for DestroyImmediate, at scene teardown), and the token
// is freed with its last handle. So `if (piece)` is simply false for a destroyed piece, and
// `piece->...` on a dead handle throws NullReference, which the engine catches at the dispatch
// boundary (hook, report, sequence, delayed call, listener) instead of reading freed memory.
//
// Handles are for the main thread only (the counts are plain integers). Assets live for the
// whole run, so asset references stay plain pointers.
class NullReference : public std::logic_error {
 public:
  explicit NullReference(const std::string& what) : std::logic_error(what) {}
};

namespace detail {
struct LifeToken {
  uint32_t refs = 0;
  bool alive = true;
};
// Tokens come from a free list of the process (handles live on the main thread only), so that
// a steady frame makes no heap allocation; under AddressSanitizer each one is a heap block of
// its own, so that a misused token is caught.
LifeToken* NewLifeToken();
void FreeLifeToken(LifeToken* t);
inline void Retain(LifeToken* t) {
  if (t) ++t->refs;
}
inline void Release(LifeToken* t) {
  if (t && --t->refs == 0) FreeLifeToken(t);
}
[[noreturn]] void ThrowNullReference(const char* typeName);
}  // namespace detail

// Embedded in GameObject and Component; ends with the destroy (or the owner's destructor).
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() { End(); }

  detail::LifeToken* Token() {
    if (!token_) {
      token_ = detail::NewLifeToken();
      token_->refs = 1;  // the Lifetime's own
      token_->alive = !ended_;
    }
    return token_;
  }
  // Every handle to the owner reads null from now on.
  void End() {
    ended_ = true;
    if (!token_) return;
    token_->alive = false;
    detail::Release(token_);
    token_ = nullptr;
  }

 private:
  detail::LifeToken* token_ = nullptr;
  bool ended_ = false;
};

// Lifetime of the objects a handle can point at; a Transform lives as long as its object. A
// class of the game that others refer to and that dies with its owner rather than with a scene
// object (a record a component keeps) may embed a Lifetime too, end it when it goes, and declare
// its own LifetimeOf beside it.
Lifetime& LifetimeOf(Component& c);
Lifetime& LifetimeOf(GameObject& o);
Lifetime& LifetimeOf(Transform& t);

// A Ref<T> member may name a class that is only declared (`class Piece;`): copying, moving,
// destroying and reading it need no definition; setting it and dereferencing it do.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }  // implicit: `ref = piece;`
  Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_) { detail::Retain(token_); }
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), token_(o.token_) {
    o.ptr_ = nullptr;
    o.token_ = nullptr;
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
  Ref& operator=(const Ref& o) {
    if (this != &o) {
      detail::Retain(o.token_);
      detail::Release(token_);
      ptr_ = o.ptr_;
      token_ = o.token_;
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      detail::Release(token_);
      ptr_ = o.ptr_;
      token_ = o.token_;
      o.ptr_ = nullptr;
      o.token_ = nullptr;
    }
    return *this;
  }
  Ref& operator=(T* p) {
    Reset(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset(nullptr);
    return *this;
  }
  ~Ref() { detail::Release(token_); }

  // The target, or nullptr once it is destroyed.
  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) detail::ThrowNullReference(TypeName());
    return *p;
  }
  operator T*() const { return get(); }  // reads like the pointer it replaces

  void Reset(T* p) {
    static_assert(
        requires(T & target) { LifetimeOf(target); },
        "Ref points at a GameObject, a Transform, a component or another class with a "
        "Lifetime (a `Lifetime& LifetimeOf(T&)` beside it)");
    detail::LifeToken* t = p ? LifetimeOf(*p).Token() : nullptr;
    detail::Retain(t);
    detail::Release(token_);
    ptr_ = p;
    token_ = t;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  // `T*`, not `const T*`: an exact match, so `ptr != ref` is not ambiguous with the built-in
  // comparison through `operator T*` (clang); a const pointer compares through that operator.
  friend bool operator==(const Ref& a, T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  static const char* TypeName() {
    if constexpr (requires { T::StaticType(); })
      return T::StaticType().name;
    else if constexpr (std::is_same_v<T, GameObject>)
      return "GameObject";
    else if constexpr (std::is_same_v<T, Transform>)
      return "Transform";
    else
      return "Component";
  }
  T* ptr_ = nullptr;
  detail::LifeToken* token_ = nullptr;
};

}  // namespace hw
