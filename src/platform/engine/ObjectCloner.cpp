/*
 * Copies an object tree in two passes joined by map_, which pairs each original object and
 * component with its copy. CopyTree first builds the objects and freshly created components; Clone
 * then fills in the reflected fields. The order matters because a field may refer to a part of the
 * tree that is built later.
 */
#include "platform/engine/ObjectCloner.h"

#include "platform/engine/ComponentType.h"
#include "platform/engine/FieldCopy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"

namespace hw {

// Keys are object and component addresses; a Ref<Transform> is looked up by its object, which is
// what its RefSlot reads and takes.
void* ObjectCloner::Map(void* original) const {
  if (!original) return nullptr;
  auto it = map_.find(original);
  return it == map_.end() ? original : it->second;
}

GameObject& ObjectCloner::Clone(const GameObject& original) {
  GameObject& copy = CopyTree(original, nullptr);
  const FieldCopy::Redirect redirect = [this](void* p) { return Map(p); };
  for (const auto& [from, to] : components_) {
    // Reflect is not const, since the same description serves visitors that read and visitors that
    // write.
    Component* source = const_cast<Component*>(from);
    FieldCopy::Copy([source](Fields& f) { source->Reflect(f); },
                    [to = to](Fields& f) { to->Reflect(f); }, redirect);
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
    map_[c.get()] = cc;
    components_[c.get()] = cc;
  }
  if (parentCopy) {
    // Only the root of the copy stays detached. The links are written directly, which leaves the
    // local values set above untouched, and appending in visiting order keeps the sibling order.
    copy.detached_ = false;
    copy.transform_.parent_ = &parentCopy->transform_;
    parentCopy->transform_.children_.push_back(&copy.transform_);
  }
  for (const Transform* child : original.transform_.children_) CopyTree(child->gameObject(), &copy);
  return copy;
}

}  // namespace hw
