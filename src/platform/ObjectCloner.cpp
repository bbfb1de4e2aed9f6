/*
 * Copies a tree of objects in two passes. CopyTree first builds the new objects and components and
 * enters each original with its copy in map_; Clone then records every original component's fields
 * and plays them back into its copy. The map has to be complete before playback starts, because a
 * field may refer to something anywhere in the tree. References that lead out of the tree keep
 * pointing at what they pointed at before.
 */
#include "platform/ObjectCloner.h"

#include <cassert>
#include <variant>
#include <vector>

#include "platform/ComponentType.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace hw {

namespace {

// Records the fields of one component in visiting order ...
struct Recorded {
  // The stored type doubles as a check, since playback asks for exactly the type it expects. A
  // void* is a reference, a size_t the length of a list.
  std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, glm::quat, void*,
               size_t, HandlerRef>
      value;
};

// Field names are dropped: only the visiting order pairs a value with its field.
class FieldRecorder : public Fields {
 public:
  std::vector<Recorded> values;
  void Bool(const char*, bool& v) override { values.push_back({v}); }
  void Int(const char*, int& v) override { values.push_back({v}); }
  void Float(const char*, float& v) override { values.push_back({v}); }
  void String(const char*, std::string& v) override { values.push_back({v}); }
  void Vec2(const char*, glm::vec2& v) override { values.push_back({v}); }
  void Vec3(const char*, glm::vec3& v) override { values.push_back({v}); }
  void Vec4(const char*, glm::vec4& v) override { values.push_back({v}); }
  void Quat(const char*, glm::quat& v) override { values.push_back({v}); }
  void Ref(const char*, const RefSlot& slot) override { values.push_back({slot.get(slot.field)}); }
  void List(const char* name, const ListSlot& slot) override {
    size_t n = slot.size(slot.field);
    // The length goes before the elements so that playback can resize first: a list holding 7 and
    // 9 is recorded as 2, 7, 9.
    values.push_back({n});
    for (size_t i = 0; i < n; ++i) slot.element(slot.field, i, *this, name);
  }
  // A struct adds no entry of its own; its fields join the same flat sequence, and FieldPlayer
  // mirrors this.
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }
  void Handler(const char*, HandlerRef& v) override { values.push_back({v}); }
};

// ... and plays them back into the copy, redirecting references.
class FieldPlayer : public Fields {
 public:
  FieldPlayer(const std::vector<Recorded>& values, const ObjectCloner& cloner)
      : values_(values), cloner_(cloner) {}
  void Bool(const char*, bool& v) override { v = Next<bool>(); }
  void Int(const char*, int& v) override { v = Next<int>(); }
  void Float(const char*, float& v) override { v = Next<float>(); }
  void String(const char*, std::string& v) override { v = Next<std::string>(); }
  void Vec2(const char*, glm::vec2& v) override { v = Next<glm::vec2>(); }
  void Vec3(const char*, glm::vec3& v) override { v = Next<glm::vec3>(); }
  void Vec4(const char*, glm::vec4& v) override { v = Next<glm::vec4>(); }
  void Quat(const char*, glm::quat& v) override { v = Next<glm::quat>(); }
  void Ref(const char*, const RefSlot& slot) override {
    void* original = Next<void*>();
    // Assets are shared between original and copy; other references go through the map.
    slot.set(slot.field, slot.kind == RefSlot::Kind::Asset ? original : cloner_.Map(original));
  }
  void List(const char* name, const ListSlot& slot) override {
    size_t n = Next<size_t>();
    slot.resize(slot.field, n);
    for (size_t i = 0; i < n; ++i) slot.element(slot.field, i, *this, name);
  }
  void Struct(const char*, const StructSlot& slot) override { slot.reflect(slot.field, *this); }
  void Handler(const char*, HandlerRef& v) override {
    v = Next<HandlerRef>();
    // The cast back from void* is sound because CopyTree stores component copies in the map as
    // Component pointers.
    v.component = static_cast<Component*>(cloner_.Map(v.component));
  }

 private:
  // Takes the next recorded value and moves on by one. With asserts compiled out, a value of
  // another type is replaced by a default one.
  template <class T>
  T Next() {
    assert(index_ < values_.size());
    const T* v = std::get_if<T>(&values_[index_++].value);
    assert(v && "a component's Reflect must visit the same fields on every instance");
    return v ? *v : T{};
  }
  // Borrowed, not copied: the recorder and the cloner must outlive the player, as they do within
  // one turn of Clone's loop.
  const std::vector<Recorded>& values_;
  const ObjectCloner& cloner_;
  size_t index_ = 0;
};

}  // namespace

// Null stays null, and a pointer that was not copied comes back unchanged.
void* ObjectCloner::Map(void* original) const {
  if (!original) return nullptr;
  auto it = map_.find(original);
  return it == map_.end() ? original : it->second;
}

GameObject& ObjectCloner::Clone(const GameObject& original) {
  GameObject& copy = CopyTree(original, nullptr);
  for (const auto& [from, to] : components_) {
    FieldRecorder recorder;
    // Reflect is not const because players write through it; the recorder only reads, so the
    // original keeps its values.
    const_cast<Component*>(from)->Reflect(recorder);
    FieldPlayer player(recorder.values, *this);
    to->Reflect(player);
    // The enabled state is carried over separately, once the fields are in place.
    to->SetEnabled(from->Enabled());
  }
  return copy;
}

// Works depth first, copying names, flags and local placement directly. Component fields wait for
// Clone.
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
    if (c->Engine().destroyed) continue;
    std::unique_ptr<Component> made = c->Type().create();
    Component* cc = copy.AddComponent(std::move(made));  // detached: no hooks yet
    map_[c.get()] = cc;
    components_[c.get()] = cc;
  }
  // Only the root of the copy stays detached. A child is linked by hand on both sides, parent and
  // children list, and its local placement stays as copied.
  if (parentCopy) {
    copy.detached_ = false;
    copy.transform_.parent_ = &parentCopy->transform_;
    parentCopy->transform_.children_.push_back(&copy.transform_);
  }
  for (const Transform* child : original.transform_.children_) CopyTree(child->gameObject(), &copy);
  return copy;
}

}  // namespace hw
