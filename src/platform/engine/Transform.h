#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace hw {

class GameObject;

enum class Space { Self, World };

// Placement of a scene object. The world is y-up; +z is a thing's facing (`Forward`), +y its
// `Up`, +x its `Right`; a positive angle about +y turns +z towards +x. Angles are in degrees.
//
// World placement (matrix, rotation, lossy scale and the inverse matrix) is cached: every local
// and world setter, SetParent and the motion operations mark the transform and its descendants
// stale, and the next read recomputes from the nearest fresh ancestor down. A setter that leaves
// the placement as it was (the same value again) is no move: caches, Version() and the move
// notices stay as they are.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return gameObject_; }

  // hierarchy (children in sibling order)
  Transform* Parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: to the scene's roots), appended as last child.
  // keepWorld: the world placement stays and the local one is recomputed; otherwise the local
  // placement stays and the object moves with its new parent. Under a parent below this object
  // nothing happens; under an object whose destroy is carried out or under way, this object is
  // destroyed with it (Scene).
  void SetParent(Transform* parent, bool keepWorld = true);
  size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return children_[i]; }
  const std::vector<Transform*>& Children() const { return children_; }
  // Grows whenever SetParent or a destroy takes a child out of this list or puts one in. An
  // object made or copied under a parent joins the list without it; its components hear of the
  // arrival through OnEnable.
  uint32_t ChildListVersion() const { return childListVersion_; }
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  // local placement
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // world placement
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;  // the product of the local scales up to the root
  const glm::mat4& LocalToWorld() const;
  const glm::mat4& WorldToLocal() const;

  // directions
  glm::vec3 Forward() const;
  void SetForward(const glm::vec3& dir);  // keeps world up as far as possible
  glm::vec3 Up() const;
  void SetUp(const glm::vec3& dir);  // shortest rotation taking the current up to `dir`
  glm::vec3 Right() const;

  // motion
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  // conversions
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only

  // Grows whenever the world placement of this object may have changed (its own or an
  // ancestor's change). Caches of world-space data compare it.
  uint32_t Version() const {
    if (marked_) Observe();
    return version_;
  }
  // Move notices for caches of world-space data (the physics' static index): while a transform
  // has watchers, it is queued once in its Game whenever Version() grows, until the queue is
  // drained (Game::DrainMovedTransforms).
  void AddWatcher() const {
    ++watchers_;
    if (marked_) Observe();
  }
  void RemoveWatcher() const {
    if (watchers_ > 0) --watchers_;
  }

  // A rotation whose +z looks along `dir` with +y as close to `up` as possible.
  static glm::quat LookRotation(const glm::vec3& dir, const glm::vec3& up = {0, 1, 0});

 private:
  friend class GameObject;
  friend class Scene;
  friend class ObjectCloner;
  friend class Game;
  // Marks this subtree moved: versions grow, caches go stale, watched transforms are queued. A
  // subtree marked since anyone last looked at it (read a version or a world placement, added a
  // watcher, drained a move notice) is skipped: its versions have grown already.
  void MarkDirty();
  // A look at this transform: it and its ancestors are marked again at their next move.
  void Observe() const {
    for (const Transform* t = this; t && t->marked_; t = t->parent_) t->marked_ = false;
  }
  void Detach();         // leaves the parent's or the scene's list
  void Refresh() const;  // recomputes the world placement from the parent's
  static constexpr uint8_t kWorldStale = 1, kInverseStale = 2;

  GameObject& gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 worldInverse_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 lossyScale_{1.0f};
  mutable uint8_t stale_ = kWorldStale | kInverseStale;
  uint32_t version_ = 1;
  uint32_t childListVersion_ = 0;
  mutable int watchers_ = 0;
  bool queued_ = false;  // in the Game's moved list
  // Marked, with every descendant, and nobody has looked at any of them since. Set only on
  // whole subtrees: an unmarked transform has no marked ancestor.
  mutable bool marked_ = false;
};

}  // namespace hw
