/*
 * Copies a game object with its descendants and makes references within the original tree point to
 * their counterparts in the copy. CopyTree first builds the whole hierarchy with newly created
 * components and enters each object and component in map_. Clone then records the fields of each
 * original component with FieldRecorder and plays them into its copy with FieldPlayer, which
 * passes non-asset references through Map. The order matters because a field may refer to
 * something later in the tree, which has no copy until CopyTree has finished.
 */
#include "platform/content/ObjectCloner.h"

#include <cassert>
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw {

namespace {

// Records the fields of one component in visiting order ...
struct Recorded {
  // Vec serves vectors of two to four numbers, padded with zeros. Size is a list's length and
  // comes before its entries. A nested record adds only its members.
  enum class Kind { Bool, Int, Float, String, Vec, Quat, Ref, Size, Handler } kind;
  glm::vec4 v{0.0f};  // floats and vectors
  int i = 0;          // bools and ints
  glm::quat q{1, 0, 0, 0};
  void* ref = nullptr;
  size_t size = 0;
  std::string text;
  HandlerRef handler;
};

class FieldRecorder : public Fields {
 public:
  std::vector<Recorded> values;
  void Bool(const char*, bool& v) override { Add(Recorded::Kind::Bool).i = v ? 1 : 0; }
  void Int(const char*, int& v) override { Add(Recorded::Kind::Int).i = v; }
  void Float(const char*, float& v) override { Add(Recorded::Kind::Float).v.x = v; }
  void String(const char*, std::string& v) override { Add(Recorded::Kind::String).text = v; }
  void Vec2(const char*, glm::vec2& v) override { Add(Recorded::Kind::Vec).v = glm::vec4(v, 0, 0); }
  void Vec3(const char*, glm::vec3& v) override { Add(Recorded::Kind::Vec).v = glm::vec4(v, 0); }
  void Vec4(const char*, glm::vec4& v) override { Add(Recorded::Kind::Vec).v = v; }
  void Quat(const char*, glm::quat& v) override { Add(Recorded::Kind::Quat).q = v; }
  void Ref(const char*, const RefSlot& slot) override {
    Add(Recorded::Kind::Ref).ref = slot.get(slot.field);
  }
  void List(const char* name, const ListSlot& slot) override {
    // A list of the ints 5 and 7 is recorded as Size 2, Int 5, Int 7; the player needs the size
    // first to resize its own list.
    size_t n = slot.size(slot.field);
    Add(Recorded::Kind::Size).size = n;
    for (size_t i = 0; i < n; ++i) slot.element(slot.field, i, *this, name);
  }
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }
  void Handler(const char*, HandlerRef& v) override { Add(Recorded::Kind::Handler).handler = v; }

 private:
  // The returned reference is valid only until the next Add, which may reallocate `values`, so
  // callers fill it at once.
  Recorded& Add(Recorded::Kind kind) {
    values.emplace_back();
    values.back().kind = kind;
    return values.back();
  }
};

// ... and plays them back into the copy, redirecting references.
class FieldPlayer : public Fields {
 public:
  FieldPlayer(const std::vector<Recorded>& values, const ObjectCloner& cloner)
      : values_(values), cloner_(cloner) {}
  void Bool(const char*, bool& v) override { v = Next(Recorded::Kind::Bool).i != 0; }
  void Int(const char*, int& v) override { v = Next(Recorded::Kind::Int).i; }
  void Float(const char*, float& v) override { v = Next(Recorded::Kind::Float).v.x; }
  void String(const char*, std::string& v) override { v = Next(Recorded::Kind::String).text; }
  void Vec2(const char*, glm::vec2& v) override { v = glm::vec2(Next(Recorded::Kind::Vec).v); }
  void Vec3(const char*, glm::vec3& v) override { v = glm::vec3(Next(Recorded::Kind::Vec).v); }
  void Vec4(const char*, glm::vec4& v) override { v = Next(Recorded::Kind::Vec).v; }
  void Quat(const char*, glm::quat& v) override { v = Next(Recorded::Kind::Quat).q; }
  void Ref(const char*, const RefSlot& slot) override {
    void* original = Next(Recorded::Kind::Ref).ref;
    // Assets are shared, so their pointers are copied as they are; other references are
    // redirected.
    slot.set(slot.field, slot.kind == RefSlot::Kind::Asset ? original : cloner_.Map(original));
  }
  void List(const char* name, const ListSlot& slot) override {
    size_t n = Next(Recorded::Kind::Size).size;
    // The new component's list may have another length than the original's, so it is resized
    // before its entries are visited.
    slot.resize(slot.field, n);
    for (size_t i = 0; i < n; ++i) slot.element(slot.field, i, *this, name);
  }
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }
  void Handler(const char*, HandlerRef& v) override {
    v = Next(Recorded::Kind::Handler).handler;
    // The rest of the handler is copied unchanged. The cast back from void* is valid because map_
    // is filled from Component pointers for components.
    v.component = static_cast<Component*>(cloner_.Map(v.component));
  }

 private:
  const Recorded& Next(Recorded::Kind kind) {
    static const Recorded kNone{};
    // The recorded kind must match the field asked for. Without asserts a mismatch yields default
    // values (zero, empty, null, identity rotation) and index_ does not advance.
    if (index_ >= values_.size() || values_[index_].kind != kind) {
      assert(false && "a component's Reflect must visit the same fields on every instance");
      return kNone;
    }
    return values_[index_++];
  }
  const std::vector<Recorded>& values_;
  const ObjectCloner& cloner_;
  size_t index_ = 0;
};

}  // namespace

void* ObjectCloner::Map(void* original) const {
  if (!original) return nullptr;
  auto it = map_.find(original);
  // Something outside the copied tree has no entry and is returned as is: a button's reference to
  // its own child label moves to the copied label, one to a distant object stays.
  return it == map_.end() ? original : it->second;
}

GameObject& ObjectCloner::Clone(const GameObject& original) {
  GameObject& copy = CopyTree(original, nullptr);
  for (const auto& [from, to] : components_) {
    FieldRecorder recorder;
    // Reflect is non-const because it serves reading and writing alike; the recorder only reads.
    const_cast<Component*>(from)->Reflect(recorder);
    FieldPlayer player(recorder.values, *this);
    to->Reflect(player);
    to->SetEnabled(from->Enabled());
  }
  return copy;
}

GameObject& ObjectCloner::CopyTree(const GameObject& original, GameObject* parentCopy) {
  GameObject& copy = target_.CreateDetached(original.Name());
  map_[&original] = &copy;
  copy.activeSelf_ = original.activeSelf_;
  copy.layer_ = original.layer_;
  copy.tag_ = original.tag_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  for (const auto& c : original.components_) {
    if (c->IsDestroyed()) continue;
    std::unique_ptr<Component> made = c->Type().create();
    Component* cc = copy.AddComponent(std::move(made));  // detached: no hooks yet
    // map_ answers reference lookups for objects and components alike, while components_ lists the
    // pairs whose fields Clone still has to copy.
    map_[c.get()] = cc;
    components_[c.get()] = cc;
  }
  // Only the root of the copy stays detached. A child is linked in both directions, and only after
  // its components were added, since AddComponent above relies on the object still being detached.
  if (parentCopy) {
    copy.detached_ = false;
    copy.transform_.parent_ = &parentCopy->transform_;
    parentCopy->transform_.children_.push_back(&copy.transform_);
  }
  // Children are copied in their original order, so the push_back in each call keeps the sibling
  // order. Inactive children are copied too.
  for (const Transform* child : original.transform_.children_) CopyTree(child->gameObject(), &copy);
  return copy;
}

}  // namespace hw
