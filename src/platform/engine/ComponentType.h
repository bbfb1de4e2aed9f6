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
};

namespace detail {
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
