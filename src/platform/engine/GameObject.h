#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Transform.h"

namespace hw {

class ComponentType;
class Scene;

// A scene object: a name, an active flag, a layer (0-31), a tag, one Transform and its
// components. Objects are owned by their Scene; create them with Scene::CreateObject or
// Scene::Instantiate and remove them with Scene::Destroy.
//
// Finders visit in hierarchy order: the object itself first, then its children depth-first in
// sibling order. They skip inactive objects unless asked to include them.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // identity
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string Path() const;  // "Level/Truck/Trailer1"
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  Scene& GetScene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // activation: an object is active in the hierarchy when it and every ancestor is active
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // components
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  void DestroyComponent(Component* component);  // at the end of the frame

  // The finders skip destroyed components; they match a class and the classes below it.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = As<T>(*c)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (T* t = As<T>(*c)) out.push_back(t);
  }
  // This object, then its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      const GameObject& o = t->gameObject();
      if (!includeInactive && !o.ActiveInHierarchy()) continue;
      if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Visit(includeInactive, [&](const GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Visit(includeInactive, [&](const GameObject& o) {
      o.GetComponents(out);
      return true;
    });
    return out;
  }
  // Depth-first in hierarchy order; `visit` returns false to stop. Returns false if stopped.
  // The hierarchy must not change during a visit (asserted).
  template <class F>
  bool Visit(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    ReadGuard guard(*this);
    if (!visit(*this)) return false;
    for (Transform* child : transform_.Children())
      if (!child->gameObject().Visit(includeInactive, visit)) return false;
    return true;
  }

  // engine bookkeeping
  bool PendingDestroy() const { return pendingDestroy_; }
  Lifetime& Life() { return life_; }

 private:
  struct ReadGuard {
    explicit ReadGuard(const GameObject& o);
    ~ReadGuard();
    const GameObject& object;
  };
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class ObjectCloner;
  template <class T>
  static T* As(Component& c) {
    const Component::EngineState& e = c.Engine();
    return e.destroyed ? nullptr : detail::ComponentAs<T>(c, *e.type);
  }
  void UpdateActiveInHierarchy(bool parentActive);  // runs the activation hooks
  void CollectActivationWave(bool parentActive, std::vector<GameObject*>& wave);
  void RunEnableHooks();
  void RunDisableHooks();
  void EnableComponent(Component& c);   // Awake once, then OnEnable when enabled
  void DisableComponent(Component& c);  // OnDisable when it ran OnEnable

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // false until the scene activates it
  bool pendingDestroy_ = false;
  bool dying_ = false;      // its destroy is being carried out
  bool destroyed_ = false;  // its components are finished; it leaves the scene
  bool detached_ = false;   // being built by Instantiate: in no list yet
  size_t sceneIndex_ = 0;   // slot in the scene's owning list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Lifetime life_;  // declared last: ends first, before the components go
};

}  // namespace hw
