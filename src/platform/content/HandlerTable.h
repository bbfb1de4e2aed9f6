#pragma once
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Component.h"
#include "platform/engine/Game.h"
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Public methods of component classes by name, so that content can bind a button or an
// animation event to them ("@Path:TypeName.Method" in a HandlerRef field, "function" in a clip's
// event). A method takes no argument or one: int, float, bool, string, a pointer to an asset
// class, or a GameObject* that is a template to copy.
//
// In a HandlerRef field the argument is bound in parentheses and checked at load, so a bad one
// refuses the file:
//
//   "@Level/Shop:ShopItem.Buy"                  no argument
//   "@Level/Shop:ShopItem.Add(3)"               int, float ("0.5"), bool ("true"/"false"/"1"/"0")
//   "@Level/Hud:Toast.Say(Well done)"           string: the text between the parentheses
//   "@Level/Hud:Sound.Play(asset:Click)"        asset of the parameter's class ("Click" too)
//   "@Level/Yard:Spawner.Spawn(template:Tree)"  template: resolved at load to the template's
//                                               root (a misspelt name is a load error), which the
//                                               method may copy with Scene::Instantiate
//
// A caller may pass its own argument text, which then replaces the bound one (a template
// argument cannot be replaced: it is resolved at load). A clip's event passes its "argument"
// text, so a template argument is not available to animation events.
//
// The table is type metadata, like a ComponentType: one per process (Shared()), filled by the
// registration functions. A class lists its handlers in a static `RegisterHandlers(HandlerTable&)`
// and is registered with `AddComponentWithHandlers<T>(registry)`, which calls it:
//
//   void LevelManager::RegisterHandlers(HandlerTable& table) {
//     table.Add<LevelManager>("NextLevel", &LevelManager::NextLevel);
//   }
//
// A handler registered on a base class serves every subclass.
struct HandlerRef;

class HandlerTable {
 public:
  enum class Arg { None, Int, Float, Bool, String, Asset, Template };
  // Calls the method on `target` (which the entry accepts) with the argument text. Returns
  // false, without calling, when the text does not convert to the method's argument (always
  // for Arg::Template, whose argument is an object).
  using Call = std::function<bool(Component& target, const std::string& argument)>;
  using TemplateCall = std::function<void(Component& target, GameObject& original)>;
  struct Entry {
    std::string method;
    const char* owner = "";  // the registering class, for messages
    Arg arg = Arg::None;
    const char* assetType = "";                    // Arg::Asset: the argument's asset class
    bool (*acceptsAsset)(const Asset&) = nullptr;  // Arg::Asset
    bool (*accepts)(const Component&) = nullptr;
    Call call;
    TemplateCall callWithTemplate;  // Arg::Template
  };

  static HandlerTable& Shared();

  // registration
  template <class T>
  void Add(const std::string& method, void (T::*fn)()) {
    Insert<T>(method, Arg::None, "", [fn](Component& c, const std::string&) {
      (static_cast<T&>(c).*fn)();
      return true;
    });
  }
  template <class T>
  void Add(const std::string& method, void (T::*fn)(int)) {
    Insert<T>(method, Arg::Int, "", [fn](Component& c, const std::string& a) {
      int v = 0;
      if (!ParseInt(a, v)) return false;
      (static_cast<T&>(c).*fn)(v);
      return true;
    });
  }
  template <class T>
  void Add(const std::string& method, void (T::*fn)(float)) {
    Insert<T>(method, Arg::Float, "", [fn](Component& c, const std::string& a) {
      float v = 0;
      if (!ParseFloat(a, v)) return false;
      (static_cast<T&>(c).*fn)(v);
      return true;
    });
  }
  template <class T>
  void Add(const std::string& method, void (T::*fn)(bool)) {
    Insert<T>(method, Arg::Bool, "", [fn](Component& c, const std::string& a) {
      bool v = false;
      if (!ParseBool(a, v)) return false;
      (static_cast<T&>(c).*fn)(v);
      return true;
    });
  }
  template <class T>
  void Add(const std::string& method, void (T::*fn)(const std::string&)) {
    Insert<T>(method, Arg::String, "", [fn](Component& c, const std::string& a) {
      (static_cast<T&>(c).*fn)(a);
      return true;
    });
  }
  template <class T, class A>
  requires std::is_base_of_v<Asset, A>
  void Add(const std::string& method, void (T::*fn)(A*)) {
    Insert<T>(
        method, Arg::Asset, A::StaticType().name,
        [fn](Component& c, const std::string& a) {
          A* asset = c.game().Assets().template Find<A>(AssetName(a));
          if (!asset) return false;
          (static_cast<T&>(c).*fn)(asset);
          return true;
        },
        [](const Asset& a) { return dynamic_cast<const A*>(&a) != nullptr; });
  }

  template <class T>
  void Add(const std::string& method, void (T::*fn)(GameObject*)) {
    Insert<T>(
        method, Arg::Template, "", [](Component&, const std::string&) { return false; }, nullptr,
        [fn](Component& c, GameObject& original) { (static_cast<T&>(c).*fn)(&original); });
  }

  // lookup: the entry for `method` that serves `target` (one registered on its own class
  // first, then one of a base class), or null
  const Entry* Find(const Component& target, const std::string& method) const;
  bool HasMethod(const std::string& method) const { return entries_.count(method) != 0; }
  // Empty when `argument` converts to the entry's argument (assets are looked up with
  // `findAsset` when given; a template argument only needs its "template:" form here, the
  // loader resolves it), else what is wrong with it.
  static std::string CheckArgument(const Entry& entry, const std::string& argument,
                                   const std::function<Asset*(const std::string&)>& findAsset);

  // argument conversions, strict: the whole text must be the value
  static bool ParseInt(const std::string& text, int& out);
  static bool ParseFloat(const std::string& text, float& out);
  static bool ParseBool(const std::string& text, bool& out);  // "true"/"false"/"1"/"0"
  static std::string AssetName(const std::string& text);      // strips "asset:"
  // The name in "template:Name", or empty when the text is not of that form.
  static std::string TemplateName(const std::string& text);

 private:
  template <class T>
  void Insert(const std::string& method, Arg arg, const char* assetType, Call call,
              bool (*acceptsAsset)(const Asset&) = nullptr, TemplateCall withTemplate = {}) {
    Entry e;
    e.method = method;
    if constexpr (requires { T::StaticType(); }) e.owner = T::StaticType().name;
    e.arg = arg;
    e.assetType = assetType;
    e.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    e.call = std::move(call);
    e.acceptsAsset = acceptsAsset;
    e.callWithTemplate = std::move(withTemplate);
    Put(std::move(e));
  }
  void Put(Entry entry);

  std::map<std::string, std::vector<Entry>> entries_;  // by method name
};

// Every handler field of the components of `root` and its descendants (inactive ones too), in
// hierarchy order, with the field's name as content writes it ("onClick[1]", "steps[0].onDone").
// `visit` must not add, remove or move objects.
void VisitHandlers(GameObject& root,
                   const std::function<void(Component& owner, const std::string& field,
                                            HandlerRef& handler)>& visit);

// Registers a component class and, when it has one, its static RegisterHandlers(HandlerTable&).
template <class T>
void AddComponentWithHandlers(TypeRegistry& registry) {
  registry.AddComponent<T>();
  if constexpr (requires(HandlerTable & t) { T::RegisterHandlers(t); })
    T::RegisterHandlers(HandlerTable::Shared());
}

}  // namespace hw
