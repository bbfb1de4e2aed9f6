#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Contain.h"

namespace hw {

class Component;

// Run-time description of a concrete component class: its content name, a factory, and batched
// per-frame dispatchers that call the class's own Update/FixedUpdate/LateUpdate without a
// virtual call. A dispatcher is null when the class (or a base below Component) does not
// declare that step, so the engine never visits those components per frame; likewise trigger
// reports skip classes that declare none of the three report hooks.
class ComponentType {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  using Batch = void (*)(std::vector<Component*>& items, size_t count);

  const char* name;
  Factory create;
  Batch update;
  Batch fixedUpdate;
  Batch lateUpdate;
  bool hearsTriggers;  // declares OnTriggerEnter, OnTriggerStay or OnTriggerExit
  int id;              // dense index in order of first use; used by the engine's per-type lists

  static constexpr int kMaxTypes = 1024;
  static int NextId();

  // Whether this class is `base` or derives from it. `decide` answers for one instance (a
  // dynamic_cast) the first time a pair is asked; the answer is kept, since every instance of
  // a type is of a class at or below the one that declared it, with no type of its own between.
  template <class F>
  bool IsA(const ComponentType& base, F&& decide) const {
    size_t i = static_cast<size_t>(base.id);
    if (i < isA_.size() && isA_[i] != 0) return isA_[i] > 0;
    bool yes = decide();
    if (isA_.size() <= i) isA_.resize(i + 1, 0);
    isA_[i] = yes ? 1 : -1;
    return yes;
  }

  mutable std::vector<signed char> isA_;  // by the base's id: 1 yes, -1 no, 0 not asked yet
};

namespace detail {
// T declares a type of its own (HW_COMPONENT), not only one inherited from a base.
template <class T>
concept OwnComponentType = requires {
  typename T::HwComponentClass;
}
&&std::is_same_v<typename T::HwComponentClass, T>;

// `c` (of ComponentType `type`) as a T, or nullptr: the finders' test. Components of a concrete
// class match by type; a query for a base class learns each pair once; a class without a type
// of its own, or an interface that is no component, falls back to dynamic_cast.
template <class T>
T* ComponentAs(Component& c, const ComponentType& type) {
  if constexpr (std::is_same_v<T, Component>) {
    return &c;
  } else if constexpr (OwnComponentType<T>) {
    const ComponentType& want = T::StaticType();
    if (&type == &want) return static_cast<T*>(&c);
    if constexpr (std::is_final_v<T>) {
      return nullptr;
    } else {
      return type.IsA(want, [&c] { return dynamic_cast<T*>(&c) != nullptr; }) ? static_cast<T*>(&c)
                                                                              : nullptr;
    }
  } else {
    return dynamic_cast<T*>(&c);
  }
}

// Reaches the hooks of a component class even where it declares them private; HW_COMPONENT
// makes it a friend.
struct Access {
  template <class T>
  static constexpr bool DeclaresUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  }
  template <class T>
  static constexpr bool DeclaresFixedUpdate() {
    return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  }
  template <class T>
  static constexpr bool DeclaresTriggerReports() {
    using Report = void (Component::*)(Collider&);
    return !std::is_same_v<decltype(&T::OnTriggerEnter), Report> ||
           !std::is_same_v<decltype(&T::OnTriggerStay), Report> ||
           !std::is_same_v<decltype(&T::OnTriggerExit), Report>;
  }
  template <class T>
  static constexpr bool DeclaresLateUpdate() {
    return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  }
  // A null entry is a component removed while its list was being run; the list may grow
  // while it runs (entries past `n` wait for the next round). A component that throws is
  // logged and the batch goes on with the next one.
  template <class T>
  static void RunUpdate(std::vector<Component*>& items, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (Component* c = items[i])
        Contained(*c, "Update", [c] { static_cast<T*>(c)->T::Update(); });
  }
  template <class T>
  static void RunFixedUpdate(std::vector<Component*>& items, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (Component* c = items[i])
        Contained(*c, "FixedUpdate", [c] { static_cast<T*>(c)->T::FixedUpdate(); });
  }
  template <class T>
  static void RunLateUpdate(std::vector<Component*>& items, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (Component* c = items[i])
        Contained(*c, "LateUpdate", [c] { static_cast<T*>(c)->T::LateUpdate(); });
  }
};
}  // namespace detail

template <class T>
ComponentType MakeComponentType(const char* name) {
  ComponentType t{};
  t.name = name;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  using A = detail::Access;
  if constexpr (A::DeclaresUpdate<T>()) t.update = &A::RunUpdate<T>;
  if constexpr (A::DeclaresFixedUpdate<T>()) t.fixedUpdate = &A::RunFixedUpdate<T>;
  if constexpr (A::DeclaresLateUpdate<T>()) t.lateUpdate = &A::RunLateUpdate<T>;
  t.hearsTriggers = A::DeclaresTriggerReports<T>();
  t.id = ComponentType::NextId();
  return t;
}

}  // namespace hw

// In the class body of a concrete component.
#define HW_COMPONENT(T)                              \
 public:                                             \
  using HwComponentClass [[maybe_unused]] = T;       \
  static const ::hw::ComponentType& StaticType();    \
  const ::hw::ComponentType& Type() const override { \
    return StaticType();                             \
  }                                                  \
  friend struct ::hw::detail::Access;                \
                                                     \
 private:

// In the component's .cpp, at namespace scope of the class.
#define HW_DEFINE_COMPONENT(T)                                              \
  const ::hw::ComponentType& T::StaticType() {                              \
    static const ::hw::ComponentType type = ::hw::MakeComponentType<T>(#T); \
    return type;                                                            \
  }

// Both of the above in the class body (tests, local classes).
#define HW_COMPONENT_INLINE(T)                                              \
 public:                                                                    \
  using HwComponentClass [[maybe_unused]] = T;                              \
  static const ::hw::ComponentType& StaticType() {                          \
    static const ::hw::ComponentType type = ::hw::MakeComponentType<T>(#T); \
    return type;                                                            \
  }                                                                         \
  const ::hw::ComponentType& Type() const override {                        \
    return StaticType();                                                    \
  }                                                                         \
  friend struct ::hw::detail::Access;                                       \
                                                                            \
 private:
