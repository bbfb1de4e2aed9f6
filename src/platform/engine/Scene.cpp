#include "platform/engine/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/engine/ObjectCloner.h"

namespace hw {

Scene::Scene(Game& game, std::string name) : game_(game), name_(std::move(name)) {}

Scene::~Scene() {
  // Roots in reverse, so that the scene's managers (usually first) go last.
  while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
  objects_.clear();
  FreeDestroyed();
}

void Scene::Activate() {
  if (live_) return;
  live_ = true;
  // Flags of the whole scene first, then the hooks in hierarchy order (one load wave).
  std::vector<Transform*> roots = roots_;
  std::vector<GameObject*> wave;
  for (Transform* r : roots) r->gameObject().CollectActivationWave(true, wave);
  for (GameObject* o : wave)
    if (!o->destroyed_ && o->ActiveInHierarchy()) o->RunEnableHooks();
}

GameObject& Scene::CreateDetached(std::string name) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *object;
  o.detached_ = true;
  o.sceneIndex_ = objects_.size();
  ++objectsMade_;
  objects_.push_back(std::move(object));
  return o;
}

void Scene::AssertNotVisiting() const {
  assert(hierarchyReaders_ == 0 && "the hierarchy changed under a visit of it");
}

void Scene::Attach(GameObject& object, Transform* parent) {
  assert(object.detached_);
  AssertNotVisiting();
  if (parent && parent->gameObject().destroyed_) {  // made under a dead object: dies unwoken
    DestroyNow(object);
    return;
  }
  object.detached_ = false;
  object.transform_.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&object.transform_);
  ++hierarchyVersion_;
  object.transform_.MarkDirty();
  object.UpdateActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : live_);
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  GameObject& o = CreateDetached(std::move(name));
  Attach(o, parent);
  return o;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent,
                               Activation activation) {
  ObjectCloner cloner(*this);
  GameObject& copy = cloner.Clone(original);
  if (activation == Activation::Inactive) copy.activeSelf_ = false;
  Attach(copy, parent);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent,
                               Activation activation) {
  ObjectCloner cloner(*this);
  GameObject& copy = cloner.Clone(original);
  if (activation == Activation::Inactive) copy.activeSelf_ = false;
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
  if (object.pendingDestroy_ || object.destroyed_ || &object.GetScene() != this) return;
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
  DestroyNow(object);
}

void Scene::ProcessDestroys() {
  // Destroy hooks may destroy more; loop until the lists are empty. Entries destroyed meanwhile
  // are still readable (they wait in the graveyard) and are skipped.
  while (!pendingDestroy_.empty() || !pendingComponents_.empty()) {
    std::vector<Component*> components;
    components.swap(pendingComponents_);
    for (Component* c : components) {
      if (c->Engine().destroyed) continue;
      GameObject& o = c->gameObject();
      o.DisableComponent(*c);
      FinishComponent(*c);
      auto& list = o.components_;
      auto it = std::find_if(list.begin(), list.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it == list.end()) continue;
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      ++hierarchyVersion_;
    }
    std::vector<GameObject*> objects;
    objects.swap(pendingDestroy_);
    for (GameObject* o : objects) DestroyNow(*o);
  }
  FreeDestroyed();
}

void Scene::FreeDestroyed() {
  graveyard_.clear();
  deadComponents_.clear();
}

void Scene::FinishComponent(Component& c) {
  Component::EngineState& e = c.Engine();
  if (e.destroyed) return;
  c.gameObject().DisableComponent(c);
  e.destroyed = true;
  if (e.awoken) Contained(c, "OnDestroy", [&c] { c.OnDestroy(); });
  game_.Forget(c);
  c.Life().End();
}

namespace {
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().Children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

void Scene::DestroyNow(GameObject& root) {
  if (root.destroyed_ || root.dying_) return;  // done, or being done further up the stack
  root.dying_ = true;

  // OnDisable of the active part of the subtree, every flag first. A hook may move an object
  // out to an active parent (it is active again and keeps its components enabled) or under an
  // inactive one (it is disabled like the rest).
  std::vector<GameObject*> order;
  CollectSubtree(root, order);
  std::vector<GameObject*> disabled;
  for (GameObject* o : order)
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      disabled.push_back(o);
    }
  for (GameObject* o : disabled)
    if (!o->destroyed_ && !o->activeInHierarchy_) o->RunDisableHooks();

  // OnDestroy in hierarchy order, each object before its children, over what is in the subtree
  // when its turn comes: an object dies when its parent is dead by then, so a child moved out
  // before its turn survives and one created or moved in meanwhile dies too. Repeated until the
  // dead objects hold no live child.
  std::vector<GameObject*> finished;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (o->destroyed_) continue;
      const Transform* parent = o->transform_.parent_;
      if (o != &root && !(parent && parent->gameObject().destroyed_)) continue;
      o->destroyed_ = true;
      o->activeInHierarchy_ = false;
      // Index loop: an OnDestroy may add a component (it is finished here too, unwoken).
      for (size_t i = 0; i < o->components_.size(); ++i) FinishComponent(*o->components_[i]);
      finished.push_back(o);
      const std::vector<Transform*>& children = o->transform_.children_;
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* o : finished)
      for (Transform* child : o->transform_.children_)
        if (!child->gameObject().destroyed_) stack.push_back(&child->gameObject());
  }

  // Every handle reads null, then the objects leave the hierarchy and the scene's lists. Their
  // memory waits in the graveyard until the end of the frame, so a hook or a sequence that
  // destroyed its own object may finish its step.
  for (GameObject* o : finished) o->life_.End();
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
    GameObject& o = **it;
    Transform& t = o.transform_;
    if (o.detached_)
      t.parent_ = nullptr;
    else if (!t.parent_ || !t.parent_->gameObject().destroyed_)
      t.Detach();  // from a live parent or the roots
    else
      t.parent_ = nullptr;  // the dead parent's list goes with it
    t.children_.clear();    // all dead by now
    if (t.queued_) {
      t.queued_ = false;
      game_.ForgetMovedTransform(t);
    }
    o.pendingDestroy_ = false;
    RemoveObject(o);
  }
}

void Scene::RemoveObject(GameObject& object) {
  AssertNotVisiting();
  ++hierarchyVersion_;
  size_t i = object.sceneIndex_;
  assert(i < objects_.size() && objects_[i].get() == &object);
  graveyard_.push_back(std::move(objects_[i]));
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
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
