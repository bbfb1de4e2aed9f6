#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace hw {

// Typed access to a reference field, so that one visitor can read, set and type-check it without
// knowing its type: a Ref<GameObject>, Ref<Transform> or Ref<component class> (kind Object or
// Component), or a plain `T*` to an asset class (kind Asset). A Ref<Transform> reads and takes
// its object, so loaders, cloners and writers only ever meet objects, components and assets.
struct RefSlot {
  enum class Kind { Object, Component, Asset };
  Kind kind;
  void* field;                               // address of the member
  const char* typeName;                      // for messages
  void* (*get)(void* field);                 // the pointee as GameObject*/Component*/Asset*
  bool (*set)(void* field, void* value);     // false when the value is not a T (field unchanged)
  Component* (*findOn)(GameObject& object);  // Component refs: the first T on an object
};

// A list field (`std::vector<X>` of any reflectable X).
struct ListSlot {
  void* field;
  size_t (*size)(void* field);
  void (*resize)(void* field, size_t n);
  void (*element)(void* field, size_t i, Fields& fields, const char* name);
};

// A nested plain record with its own `void Reflect(Fields&)`.
struct StructSlot {
  void* field;
  void (*reflect)(void* field, Fields& fields);
};

// A handler bound by name (a button's on-click, an animation event): the designer names a
// method of a component, "@Object/Path:TypeName.Method" (see HandlerTable for arguments); the
// content loader resolves the text into `component` and `method`. A clone redirects `component`
// like any reference, so a copied button calls the copy's method. A handler whose component is
// gone does nothing.
struct HandlerRef {
  std::string target;  // designer text, kept for dumps and clones
  ::hw::Ref<Component> component;
  std::function<void(Component&, const std::string& argument)> method;

  explicit operator bool() const { return component && method; }
  void operator()(const std::string& argument = {}) const {
    if (Component* c = component.get(); c && method) method(*c, argument);
  }
};

// The one description of a component's or an asset's designer-set fields. Each visitor (loader,
// reference resolver, cloner, dumper) implements the primitives; `fields("name", member)` picks
// the right one for the member's type. Field names are the names the game rules use.
class Fields {
 public:
  virtual ~Fields() = default;

  virtual void Bool(const char* name, bool& v) = 0;
  virtual void Int(const char* name, int& v) = 0;
  virtual void Float(const char* name, float& v) = 0;
  virtual void String(const char* name, std::string& v) = 0;
  virtual void Vec2(const char* name, glm::vec2& v) = 0;
  virtual void Vec3(const char* name, glm::vec3& v) = 0;
  virtual void Vec4(const char* name, glm::vec4& v) = 0;  // colours too (r, g, b, a)
  virtual void Quat(const char* name, glm::quat& v) = 0;  // content writes Euler degrees
  virtual void Ref(const char* name, const RefSlot& slot) = 0;
  virtual void List(const char* name, const ListSlot& slot) = 0;
  virtual void Struct(const char* name, const StructSlot& slot) = 0;
  virtual void Handler(const char* name, HandlerRef& v) = 0;

  void operator()(const char* name, bool& v) { Bool(name, v); }
  void operator()(const char* name, int& v) { Int(name, v); }
  void operator()(const char* name, float& v) { Float(name, v); }
  void operator()(const char* name, std::string& v) { String(name, v); }
  void operator()(const char* name, glm::vec2& v) { Vec2(name, v); }
  void operator()(const char* name, glm::vec3& v) { Vec3(name, v); }
  void operator()(const char* name, glm::vec4& v) { Vec4(name, v); }
  void operator()(const char* name, glm::quat& v) { Quat(name, v); }
  void operator()(const char* name, HandlerRef& v) { Handler(name, v); }

  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* name, E& v) {
    int i = static_cast<int>(v);
    Int(name, i);
    v = static_cast<E>(i);
  }

  template <class T>
  void operator()(const char* name, T*& v) {
    static_assert(!std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject> &&
                      !std::is_same_v<T, Transform>,
                  "a field that refers to a scene object or a component is a Ref<T> (or a "
                  "std::vector<Ref<T>>), which reads null once its target is destroyed; a plain "
                  "T* field is for assets only");
    Ref(name, MakeRefSlot(v));
  }

  template <class T>
  void operator()(const char* name, ::hw::Ref<T>& v) {
    Ref(name, MakeRefSlot(v));
  }

  template <class X>
  void operator()(const char* name, std::vector<X>& v) {
    ListSlot slot{&v, [](void* f) { return static_cast<std::vector<X>*>(f)->size(); },
                  [](void* f, size_t n) { static_cast<std::vector<X>*>(f)->resize(n); },
                  [](void* f, size_t i, Fields& fs, const char* n) {
                    fs(n, (*static_cast<std::vector<X>*>(f))[i]);
                  }};
    List(name, slot);
  }

  template <class S>
  requires requires(S& s, Fields& f) {
    s.Reflect(f);
  } &&(!std::is_base_of_v<Component, S>)&&(!std::is_base_of_v<Asset, S>)void operator()(
      const char* name, S& v) {
    Struct(name, StructSlot{&v, [](void* f, Fields& fs) { static_cast<S*>(f)->Reflect(fs); }});
  }

  // A handle field: Ref<GameObject>, Ref<Transform> or Ref<component class>.
  template <class T>
  static RefSlot MakeRefSlot(::hw::Ref<T>& v) {
    RefSlot s{};
    s.field = &v;
    if constexpr (std::is_same_v<T, GameObject>) {
      s.kind = RefSlot::Kind::Object;
      s.typeName = "GameObject";
      s.get = [](void* f) -> void* { return static_cast<::hw::Ref<GameObject>*>(f)->get(); };
      s.set = [](void* f, void* value) {
        *static_cast<::hw::Ref<GameObject>*>(f) = static_cast<GameObject*>(value);
        return true;
      };
    } else if constexpr (std::is_same_v<T, Transform>) {
      s.kind = RefSlot::Kind::Object;
      s.typeName = "Transform";
      s.get = [](void* f) -> void* {
        Transform* t = static_cast<::hw::Ref<Transform>*>(f)->get();
        return t ? &t->gameObject() : nullptr;
      };
      s.set = [](void* f, void* value) {
        auto* o = static_cast<GameObject*>(value);
        *static_cast<::hw::Ref<Transform>*>(f) = o ? &o->transform() : nullptr;
        return true;
      };
    } else {
      static_assert(std::is_base_of_v<Component, T>,
                    "a handle field points at an object, a transform or a component");
      s.kind = RefSlot::Kind::Component;
      s.typeName = TypeNameOf<T>();
      s.get = [](void* f) -> void* {
        return static_cast<Component*>(static_cast<::hw::Ref<T>*>(f)->get());
      };
      s.set = [](void* f, void* value) {
        auto* c = static_cast<Component*>(value);
        T* typed = dynamic_cast<T*>(c);
        if (c && !typed) return false;
        *static_cast<::hw::Ref<T>*>(f) = typed;
        return true;
      };
      s.findOn = [](GameObject& o) -> Component* { return o.GetComponent<T>(); };
    }
    return s;
  }

  // An asset field.
  template <class T>
  static RefSlot MakeRefSlot(T*& v) {
    static_assert(std::is_base_of_v<Asset, T>, "a plain pointer field points at an asset");
    RefSlot s{};
    s.field = &v;
    s.kind = RefSlot::Kind::Asset;
    s.typeName = TypeNameOf<T>();
    s.get = [](void* f) -> void* { return static_cast<Asset*>(*static_cast<T**>(f)); };
    s.set = [](void* f, void* value) {
      auto* a = static_cast<Asset*>(value);
      T* typed = dynamic_cast<T*>(a);
      if (a && !typed) return false;
      *static_cast<T**>(f) = typed;
      return true;
    };
    return s;
  }

 private:
  template <class T>
  static const char* TypeNameOf() {
    if constexpr (requires { T::StaticType(); })
      return T::StaticType().name;
    else
      return "reference";
  }
};

}  // namespace hw
