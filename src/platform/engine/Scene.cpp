#include "platform/engine/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/content/ObjectCloner.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"

namespace hw {

Scene::Scene(Game& game, std::string name) : game_(game), name_(std::move(name)) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Roots in reverse, so that the scene's managers (usually first) go last.
  while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
  for (auto& o : objects_) (void)o;  // everything was destroyed with its root
  objects_.clear();
}

void Scene::Activate() {
  if (live_) return;
  live_ = true;
  // Flags of the whole scene first, then the hooks in hierarchy order (one load wave).
  std::vector<Transform*> roots = roots_;
  std::vector<GameObject*> wave;
  for (Transform* r : roots) r->gameObject().CollectActivationWave(true, wave);
  for (GameObject* o : wave)
    if (o->ActiveInHierarchy()) o->RunEnableHooks();
}

GameObject& Scene::CreateDetached(std::string name) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *object;
  o.detached_ = true;
  o.sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  return o;
}

void Scene::AssertNotVisiting() const {
  assert(hierarchyReaders_ == 0 && "the hierarchy changed under a visit of it");
}

void Scene::Attach(GameObject& object, Transform* parent) {
  assert(object.detached_);
  AssertNotVisiting();
  object.detached_ = false;
  object.transform_.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&object.transform_);
  object.transform_.MarkDirty();
  object.UpdateActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : live_);
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  GameObject& o = CreateDetached(std::move(name));
  Attach(o, parent);
  return o;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  ObjectCloner cloner(*this);
  GameObject& copy = cloner.Clone(original);
  Attach(copy, parent);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
  ObjectCloner cloner(*this);
  GameObject& copy = cloner.Clone(original);
  // Placed in world space before it wakes, so Awake sees its final placement.
  if (parent) {
    copy.transform_.localPosition_ = parent->InverseTransformPoint(position);
    copy.transform_.localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
  } else {
    copy.transform_.localPosition_ = position;
    copy.transform_.localRotation_ = rotation;
  }
  Attach(copy, parent);
  return copy;
}

void Scene::Destroy(GameObject& object) {
  if (object.pendingDestroy_ || &object.GetScene() != this) return;
  object.pendingDestroy_ = true;
  pendingDestroy_.push_back(&object);
}

void Scene::DestroyComponent(Component& component) {
  if (component.Engine().destroyed) return;
  for (Component* c : pendingComponents_)
    if (c == &component) return;
  pendingComponents_.push_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
  if (&object.GetScene() != this) return;
  auto it = std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object);
  if (it != pendingDestroy_.end()) *it = nullptr;
  DestroyNow(object);
}

void Scene::ProcessDestroys() {
  // Destroy hooks may destroy more; loop until the lists are empty.
  while (!pendingDestroy_.empty() || !pendingComponents_.empty()) {
    std::vector<Component*> components;
    components.swap(pendingComponents_);
    for (Component* c : components) {
      if (c->Engine().destroyed) continue;
      GameObject& o = c->gameObject();
      o.DisableComponent(*c);
      FinishComponent(*c);
      auto& list = o.components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                 list.end());
    }
    std::vector<GameObject*> objects;
    objects.swap(pendingDestroy_);
    for (GameObject* o : objects)
      if (o) DestroyNow(*o);
  }
}

void Scene::FinishComponent(Component& c) {
  Component::EngineState& e = c.Engine();
  if (e.destroyed) return;
  e.destroyed = true;
  if (e.awoken) c.OnDestroy();
  game_.Forget(c);
  c.Life().End();
}

void Scene::DestroyNow(GameObject& object) {
  // A destroyed object's pending component destroys are void.
  std::vector<GameObject*> subtree;
  object.Visit(true, [&](const GameObject& o) {
    subtree.push_back(const_cast<GameObject*>(&o));
    return true;
  });
  for (GameObject* o : subtree) {
    pendingComponents_.erase(std::remove_if(pendingComponents_.begin(), pendingComponents_.end(),
                                            [o](Component* c) { return &c->gameObject() == o; }),
                             pendingComponents_.end());
    auto it = std::find(pendingDestroy_.begin(), pendingDestroy_.end(), o);
    if (it != pendingDestroy_.end()) *it = nullptr;
  }
  // OnDisable of the whole subtree, then OnDestroy, deepest objects first.
  if (object.activeInHierarchy_) {
    for (GameObject* o : subtree) o->activeInHierarchy_ = false;
    for (GameObject* o : subtree) o->RunDisableHooks();
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    for (auto& c : (*it)->components_) FinishComponent(*c);
  if (!object.detached_) object.transform_.Detach();
  for (GameObject* o : subtree) o->life_.End();
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) RemoveObject(**it);
}

void Scene::RemoveObject(GameObject& object) {
  AssertNotVisiting();
  size_t i = object.sceneIndex_;
  assert(i < objects_.size() && objects_[i].get() == &object);
  std::unique_ptr<GameObject> doomed = std::move(objects_[i]);
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
  doomed.reset();
}

GameObject* Scene::Find(const std::string& path) const {
  size_t start = 0;
  const std::vector<Transform*>* level = &roots_;
  GameObject* found = nullptr;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    found = nullptr;
    for (Transform* t : *level)
      if (t->gameObject().Name() == part) {
        found = &t->gameObject();
        break;
      }
    if (!found) return nullptr;
    if (slash == std::string::npos) return found;
    level = &found->transform().Children();
    start = slash + 1;
  }
  return found;
}

}  // namespace hw
