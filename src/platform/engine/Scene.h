#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace hw {

class Game;

// Owns a tree of scene objects. A scene is built (objects created, fields set) and then made
// live with Activate(), which runs the load wave: Awake and OnEnable of every component of every
// active object, in hierarchy order, before any Start. Objects created in a live scene run
// their Awake/OnEnable at once. A hook that destroys a later object of a wave takes it out of
// the wave.
//
// Destroying an object carries out two passes over its subtree: OnDisable of every active
// object (all flags first, so each hook sees the whole subtree inactive), then OnDestroy in
// hierarchy order, each object before its children. The destroy applies to what is in the
// subtree when it is carried out: a child that a hook moves out before its own OnDestroy
// survives (a dying truck detaching its trail), and an object that a hook creates or moves under
// a dying object dies with it, without waking. So does one created or moved under an object
// whose destroy has already been carried out (SetParent, Instantiate, CreateObject), at once.
// Every Ref to a destroyed object or component then reads null; its memory stays readable until
// the end of the frame, so a hook or a sequence that destroys its own object may finish its
// step. Changing the hierarchy during a Visit stays forbidden (asserted).
class Scene {
 public:
  Scene(Game& game, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();  // destroys every root, the last first, as Destroy does

  const std::string& Name() const { return name_; }
  Game& GetGame() const { return game_; }
  bool Live() const { return live_; }
  void Activate();

  // objects
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A deep copy of `original` and its descendants (from any scene, e.g. a template), placed
  // under `parent` (nullptr: at the root) with the original's local placement, or at a world
  // position and rotation. Fields are copied through Reflect; references into the copied tree
  // are redirected to the copies, others are kept. The copy's root is active if the original's
  // root is active, or inactive when asked (Activation::Inactive): then nothing in the copy
  // wakes until it is activated, and the original is left as it is.
  enum class Activation { AsOriginal, Inactive };
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                          Activation activation = Activation::AsOriginal);
  GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                          const glm::quat& rotation, Transform* parent = nullptr,
                          Activation activation = Activation::AsOriginal);
  void Destroy(GameObject& object);             // with its descendants, at the end of the frame
  void DestroyComponent(Component& component);  // at the end of the frame
  void DestroyImmediate(GameObject& object);    // now

  // finding
  const std::vector<Transform*>& Roots() const { return roots_; }
  // "A/B/C" from a root; the first match in sibling order; inactive objects included.
  GameObject* Find(const std::string& path) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObjectOfType<T>(includeInactive, [&](T& t) { out.push_back(&t); });
    return out;
  }
  // The same walk without a list: `each(T&)` must not add, remove or move objects.
  template <class T, class F>
  void ForEachObjectOfType(bool includeInactive, F&& each) const {
    for (Transform* r : roots_)
      r->gameObject().Visit(includeInactive, [&](const GameObject& o) {
        for (const auto& c : o.Components())
          if (T* t = GameObject::As<T>(*c)) each(*t);
        return true;
      });
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* r : roots_)
      if (T* t = r->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  size_t ObjectCount() const { return objects_.size(); }
  // Changes whenever an object joins, leaves or moves within the hierarchy, or a component is
  // added to or taken from an object: what a list kept from a walk compares to know it still
  // holds (activation and enabling do not change it).
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  uint64_t ObjectsMade() const { return objectsMade_; }  // every object ever made in it

 private:
  friend class Transform;
  friend class GameObject;
  friend class ObjectCloner;
  friend class Game;
  void ProcessDestroys();                              // frame step 11
  GameObject& CreateDetached(std::string name);        // in no list, inactive, no hooks
  void Attach(GameObject& object, Transform* parent);  // into the hierarchy; hooks run if live
  void DestroyNow(GameObject& object);
  void FinishComponent(Component& c);     // OnDestroy once, then the engine forgets it
  void RemoveObject(GameObject& object);  // into the graveyard
  void FreeDestroyed();                   // empties the graveyard
  void AssertNotVisiting() const;

  Game& game_;
  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;  // owning, any order
  uint64_t objectsMade_ = 0;
  std::vector<Transform*> roots_;  // hierarchy order
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponents_;
  // Destroyed this frame: out of every list, freed at the end of ProcessDestroys.
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  mutable int hierarchyReaders_ = 0;  // visits in progress: the hierarchy must not change
  uint64_t hierarchyVersion_ = 0;
};

}  // namespace hw
