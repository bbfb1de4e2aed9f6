/*
 * Matches handler method names to registered entries and checks the text arguments that go with
 * them. Put files entries under their method name, Find picks the one that fits a component, and
 * CheckArgument tests an argument against an entry, using the Parse functions for plain values.
 * Apart from the table, VisitHandlers walks an object tree and uses Reflect to pass handler
 * fields, with their paths, to a callback.
 */
#include "platform/content/HandlerTable.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Reflect.h"

namespace hw {

HandlerTable& HandlerTable::Shared() {
  static HandlerTable table;
  return table;
}

// `accepts` identifies the class here, so one method name can hold entries of several classes.
// Adding to the list may move it, so a pointer from Find must not be kept across a later Put.
void HandlerTable::Put(Entry entry) {
  std::vector<Entry>& list = entries_[entry.method];
  // Registration functions may run once per Game: the same class re-registering replaces.
  for (Entry& e : list)
    if (e.accepts == entry.accepts) {
      e = std::move(entry);
      return;
    }
  list.push_back(std::move(entry));
}

const HandlerTable::Entry* HandlerTable::Find(const Component& target,
                                              const std::string& method) const {
  auto it = entries_.find(method);
  if (it == entries_.end()) return nullptr;
  // The entry registered under the target's own type name wins; otherwise the first registered one
  // that accepts it is taken. If a base and a derived class both register "Fire", a derived target
  // gets its own even when the base came first.
  const char* own = target.Type().name;
  for (const Entry& e : it->second)
    if (std::strcmp(e.owner, own) == 0 && e.accepts(target)) return &e;
  for (const Entry& e : it->second)
    if (e.accepts(target)) return &e;
  return nullptr;
}

// An empty result means the argument is accepted; otherwise it is the message. Without
// `findAsset`, asset arguments go unchecked.
std::string HandlerTable::CheckArgument(
    const Entry& entry, const std::string& argument,
    const std::function<Asset*(const std::string&)>& findAsset) {
  switch (entry.arg) {
    case Arg::None:
    case Arg::String:
      return {};
    case Arg::Int: {
      int v;
      return ParseInt(argument, v) ? std::string() : "'" + argument + "' is not an integer";
    }
    case Arg::Float: {
      float v;
      return ParseFloat(argument, v) ? std::string() : "'" + argument + "' is not a number";
    }
    case Arg::Bool: {
      bool v;
      return ParseBool(argument, v) ? std::string() : "'" + argument + "' is not true or false";
    }
    // Tests the form alone: "template:" with nothing after it fails, while a name that has no file
    // passes.
    case Arg::Template:
      return TemplateName(argument).empty()
                 ? "'" + argument + "' is not a template (\"template:Name\")"
                 : std::string();
    case Arg::Asset: {
      if (!findAsset) return {};
      Asset* a = findAsset(AssetName(argument));
      if (!a) return "no asset named '" + AssetName(argument) + "'";
      if (entry.acceptsAsset && !entry.acceptsAsset(*a))
        return "asset '" + a->Name() + "' is a " + a->Type().name + ", not a " + entry.assetType;
      return {};
    }
  }
  return {};
}

// strtol would skip leading blanks and take an empty text as 0, so both are refused first. errno
// is cleared because success leaves an old value in place. long may be wider than int, hence the
// range test: "2147483648" fails. "12x" fails because parsing stops at the x. On failure `out` is
// untouched.
bool HandlerTable::ParseInt(const std::string& text, int& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool HandlerTable::ParseFloat(const std::string& text, float& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // strtof also takes "inf" and "nan", which isfinite turns away.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool HandlerTable::ParseBool(const std::string& text, bool& out) {
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

std::string HandlerTable::AssetName(const std::string& text) {
  return text.rfind("asset:", 0) == 0 ? text.substr(6) : text;
}

// Text without the prefix gives an empty name, which CheckArgument reads as "not a template";
// AssetName instead returns such text unchanged.
std::string HandlerTable::TemplateName(const std::string& text) {
  return text.rfind("template:", 0) == 0 ? text.substr(9) : std::string();
}

namespace {
// Finds the handler fields of one component, lists and nested records included.
class HandlerFinder : public Fields {
 public:
  HandlerFinder(Component& owner,
                const std::function<void(Component&, const std::string&, HandlerRef&)>& visit)
      : owner_(owner), visit_(visit) {}
  void Bool(const char*, bool&) override {}
  void Int(const char*, int&) override {}
  void Float(const char*, float&) override {}
  void String(const char*, std::string&) override {}
  void Vec2(const char*, glm::vec2&) override {}
  void Vec3(const char*, glm::vec3&) override {}
  void Vec4(const char*, glm::vec4&) override {}
  void Quat(const char*, glm::quat&) override {}
  void Ref(const char*, const RefSlot&) override {}
  void List(const char* name, const ListSlot& slot) override {
    const size_t n = slot.size(slot.field);
    for (size_t i = 0; i < n; ++i) {
      // The element is visited with an empty name, so its path ends in the index. A field `piece`
      // of a record in element 2 of `slots` builds up as "slots[2]", "slots[2]." and
      // "slots[2].piece".
      const std::string item = std::string(name) + "[" + std::to_string(i) + "]";
      Nested(item, [&] { slot.element(slot.field, i, *this, ""); });
    }
  }
  void Struct(const char* name, const StructSlot& slot) override {
    Nested(std::string(name) + ".", [&] { slot.reflect(slot.field, *this); });
  }
  void Handler(const char* name, HandlerRef& v) override { visit_(owner_, prefix_ + name, v); }

 private:
  template <class F>
  void Nested(const std::string& part, F&& f) {
    const std::string outer = prefix_;
    prefix_ += part;
    f();
    prefix_ = outer;
  }
  Component& owner_;
  const std::function<void(Component&, const std::string&, HandlerRef&)>& visit_;
  std::string prefix_;
};
}  // namespace

void VisitHandlers(GameObject& root,
                   const std::function<void(Component& owner, const std::string& field,
                                            HandlerRef& handler)>& visit) {
  // Components are gathered first, so a callback that changes the tree does not disturb the walk.
  // The pointers are bare, though: a callback must not free a component still waiting in the list.
  std::vector<Component*> components;
  root.Visit(true, [&](const GameObject& o) {
    for (const auto& c : o.Components())
      if (!c->IsDestroyed()) components.push_back(c.get());
    return true;
  });
  for (Component* c : components) {
    HandlerFinder finder(*c, visit);
    c->Reflect(finder);
  }
}

}  // namespace hw
