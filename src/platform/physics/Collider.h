#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/ComponentType.h"

namespace hw {

class KinematicBody;
class PhysicsWorld;
class Transform;

// A collider's shape in world space: an oriented box or a sphere, with its world bounds.
// All tests are strict: shapes that only touch (a shared face, edge or point) do not overlap.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere };

  // building
  void SetBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
  void SetSphere(const glm::vec3& center, float radius);

  // overlap
  bool BoundsOverlap(const ColliderShape& other) const;
  static bool Overlap(const ColliderShape& a, const ColliderShape& b);
  // The same answer by the general test of every shape (all 15 axes for two boxes), without the
  // shortcut for upright boxes: the yardstick that shortcut is held to.
  static bool OverlapGeneral(const ColliderShape& a, const ColliderShape& b);
  // How far a's centre lies inside b beyond what Overlap needs to call them overlapping, for
  // two upright boxes (0 otherwise, or when not inside). While a's centre stays within this
  // distance of where it was (summed over the axes, within 1%), b unchanged and a upright with
  // the same half sizes, Overlap(a, b) stays true.
  static float CentreDepth(const ColliderShape& a, const ColliderShape& b);
  glm::vec3 ClosestPoint(const glm::vec3& p) const;  // p itself when inside

  // casts: the first contact at a distance in [0, maxDistance] along the unit vector `dir`.
  // A cast that starts inside (overlapping) this shape does not hit it.
  bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
               glm::vec3& normal) const;
  // Sweeps the box `caster` along `dir`; `point` is a point of this shape's surface where the
  // caster first touches it, `normal` this shape's surface normal there (towards the caster).
  bool BoxCast(const ColliderShape& caster, const glm::vec3& dir, float maxDistance,
               float& distance, glm::vec3& point, glm::vec3& normal) const;

  Kind kind = Kind::Box;
  bool axisAligned = true;   // box axes are the world axes: the bounds test is exact
  bool orthonormal = false;  // box axes checked orthonormal (right-handed): the fast box test
  bool upright = false;      // orthonormal, turned about the world y axis only (axis[1] is +y)
  glm::vec3 center{0.0f};
  glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box axes, unit length
  glm::vec3 halfExtents{0.0f};                            // box
  float radius = 0.0f;                                    // sphere
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

// The world placement a collider's shape is built from; the colliders of one object share it.
// A root object's placement is its local one, read without building its world matrix.
struct ColliderPlacement {
  static ColliderPlacement Of(const Transform& transform);
  glm::vec3 Point(const glm::vec3& local) const;  // a point of the object's local space
  glm::mat4 localToWorld{1.0f};                   // read only under a parent
  glm::vec3 position{0.0f};                       // world position of a root object
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};  // lossy world scale
  bool root = true;
};

// A collider's shape in its object's local space: a box of `size` or a sphere of radius
// `size.x` around `center`.
struct LocalShape {
  // Under `placement`: a box turns and scales with it (lossy scale); a sphere's radius grows
  // with the largest axis of the scale.
  void Place(const ColliderPlacement& placement, ColliderShape& out) const;
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

// Base of the box and sphere colliders. A collider takes part in the physics while it is active
// and enabled: it registers in OnEnable and leaves in OnDisable. It belongs to the nearest
// active and enabled KinematicBody on its object or an ancestor (AttachedBody); without one it
// is part of the static world.
//
// Trigger reports go to every active and enabled component of the collider's own object (the
// body's object hears only the colliders on it; put the listening component beside the
// collider). See Physics.h for which pairs report, in what order, and which components hear
// the exit of a pair.
//
// Change the shape at run time through the setters, so that the physics re-indexes it; the
// fields are read by content and clones before the collider is enabled.
class Collider : public Component {
  HW_COMPONENT(Collider)
 public:
  void Reflect(Fields& fields) override;  // center, isTrigger

  // shape
  const glm::vec3& Center() const { return center_; }  // in the object's local space
  void SetCenter(const glm::vec3& center);
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  virtual LocalShape Local() const = 0;
  // The shape under the object's current world placement, or under `placement`.
  void ComputeWorldShape(ColliderShape& out) const;
  void ComputeWorldShape(const ColliderPlacement& placement, ColliderShape& out) const {
    Local().Place(placement, out);
  }

  // physics membership
  bool InPhysics() const { return physicsSlot_ >= 0; }
  KinematicBody* AttachedBody() const { return body_; }  // nullptr: static world

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  void ShapeChanged();  // subclasses call it when a shape field changes

 private:
  friend class PhysicsWorld;
  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;

  // owned by the physics (PhysicsWorld)
  int physicsSlot_ = -1;  // index in the static or the body list; -1: not in the physics
  bool physicsMoving_ = false;
  uint32_t serial_ = 0;  // fixed at first registration; orders the reports
  KinematicBody* body_ = nullptr;
};

}  // namespace hw
