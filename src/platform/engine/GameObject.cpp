/*
 * Keeps each object's activeInHierarchy_ flag in step with its own switch and its ancestors, and
 * runs component hooks when that flag changes. A change first rewrites the flags of the whole
 * subtree, then goes through the changed objects, parents before children, to call Awake, OnEnable
 * or OnDisable. Hooks may re-enter this code, so the flags are read again between steps.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// Visit takes one guard per level, so the scene keeps a count, not a flag. The destructor lowers
// it on an early stop too.
GameObject::ReadGuard::ReadGuard(const GameObject& o) : object(o) {
  ++o.scene_.hierarchyReaders_;
}
GameObject::ReadGuard::~ReadGuard() {
  --object.scene_.hierarchyReaders_;
}

std::string GameObject::Path() const {
  std::string path = name_;
  // Climbs to the root, prepending each name: "Trailer1", "Truck/Trailer1",
  // "Level/Truck/Trailer1".
  for (const Transform* t = transform_.Parent(); t; t = t->Parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  // Still holds the range where NDEBUG removes the assert: 40 becomes 31, -1 becomes 0.
  layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_ || destroyed_) return;  // a dead object stays inactive
  activeSelf_ = active;
  const Transform* parent = transform_.Parent();
  // A root has no parent to ask, so the scene stands in for it; a detached copy stays inactive
  // even in a live scene.
  bool parentActive =
      parent ? parent->gameObject().ActiveInHierarchy() : scene_.Live() && !detached_;
  UpdateActiveInHierarchy(parentActive);
}

namespace {
// Sets the flags of a subtree first and collects the objects whose flag changed, so that every
// hook of an activation wave sees the whole wave already active.
void CollectActivation(GameObject& o, bool parentActive, std::vector<GameObject*>& changed,
                       bool (*get)(const GameObject&), void (*set)(GameObject&, bool)) {
  // Under an inactive parent, switching a child on gives false again, equal to the stored flag, so
  // it is not listed and no hook runs.
  bool now = parentActive && o.ActiveSelf();
  if (now != get(o)) {
    set(o, now);
    changed.push_back(&o);
  }
  for (Transform* c : o.transform().Children())
    CollectActivation(c->gameObject(), now, changed, get, set);
}
}  // namespace

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  // A hook may call SetActive and start another wave while this one is still iterating, so each
  // wave takes a list of its own and hands it back emptied, with its capacity kept.
  std::vector<std::vector<GameObject*>>& spare = scene_.GetGame().activationLists_;
  std::vector<GameObject*> changed;
  if (!spare.empty()) {
    changed.swap(spare.back());
    spare.pop_back();
  }
  CollectActivation(
      *this, parentActive, changed, [](const GameObject& o) { return o.activeInHierarchy_; },
      [](GameObject& o, bool v) { o.activeInHierarchy_ = v; });
  // A hook may destroy or move a later object of the list: each is taken as it is now.
  for (GameObject* o : changed) {
    if (o->destroyed_) continue;
    if (o->activeInHierarchy_)
      o->RunEnableHooks();
    else
      o->RunDisableHooks();
  }
  changed.clear();
  spare.push_back(std::move(changed));
}

// Switches the flags but runs no hooks; the changed objects are appended to `wave` for the caller
// to handle.
void GameObject::CollectActivationWave(bool parentActive, std::vector<GameObject*>& wave) {
  CollectActivation(
      *this, parentActive, wave, [](const GameObject& o) { return o.activeInHierarchy_; },
      [](GameObject& o, bool v) { o.activeInHierarchy_ = v; });
}

void GameObject::RunEnableHooks() {
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!activeInHierarchy_) return;  // a hook deactivated the object
    EnableComponent(*components_[i]);
  }
}

void GameObject::RunDisableHooks() {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_) return;  // a hook activated the object again
    DisableComponent(*components_[i]);
  }
}

void GameObject::EnableComponent(Component& c) {
  Component::EngineState& e = c.Engine();
  if (e.destroyed) return;
  if (!e.awoken) {
    // Set before the call, so that a hook which re-enters here cannot run Awake twice.
    e.awoken = true;
    Contained(c, "Awake", [&c] { c.Awake(); });
    if (!activeInHierarchy_ || e.destroyed) return;
  }
  if (c.Enabled() && !e.enabledInHierarchy) {
    e.enabledInHierarchy = true;
    Contained(c, "OnEnable", [&c] { c.OnEnable(); });
    // OnEnable may deactivate the object, which runs DisableComponent inside this call and clears
    // the flag. Enlisting after that would leave a disabled component enlisted.
    if (e.enabledInHierarchy && !e.destroyed) scene_.GetGame().Enlist(c);
  }
}

void GameObject::DisableComponent(Component& c) {
  Component::EngineState& e = c.Engine();
  if (!e.enabledInHierarchy) return;
  e.enabledInHierarchy = false;
  scene_.GetGame().Delist(c);
  Contained(c, "OnDisable", [&c] { c.OnDisable(); });
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->game_ = &scene_.GetGame();
  // The finders read this type through As, so it must be set before the component joins the list.
  c->Engine().type = &c->Type();
  c->Engine().hearsTriggers = c->Type().hearsTriggers;
  components_.push_back(std::move(component));
  ++scene_.hierarchyVersion_;
  if (activeInHierarchy_) EnableComponent(*c);
  return c;
}

void GameObject::DestroyComponent(Component* component) {
  if (!component || component->Engine().destroyed) return;
  scene_.DestroyComponent(*component);
}

}  // namespace hw
