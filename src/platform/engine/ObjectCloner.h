#pragma once
#include <unordered_map>

namespace hw {

class Component;
class GameObject;
class Scene;

// Deep copy of an object tree into a scene, for Scene::Instantiate. Objects and components are
// created first; then every component's fields are copied by FieldCopy, with references
// (objects, components, handlers' components, handles and lists of them alike) that point into
// the original tree redirected to their copies. The copy is returned detached and not yet awake.
class ObjectCloner {
 public:
  explicit ObjectCloner(Scene& target) : target_(target) {}
  GameObject& Clone(const GameObject& original);

  // The copy of an original object or component, or the original when it is outside the tree.
  void* Map(void* original) const;

 private:
  GameObject& CopyTree(const GameObject& original, GameObject* parentCopy);

  Scene& target_;
  std::unordered_map<const void*, void*> map_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace hw
