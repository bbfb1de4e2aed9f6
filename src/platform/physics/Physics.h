#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/engine/Game.h"
#include "platform/physics/Collider.h"

namespace hw {

class Collider;
class KinematicBody;
class PhysicsWorld;

// The nearest hit of a cast.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // the hit collider's surface normal, towards the caster
  float distance = 0.0f;   // along the cast's unit direction
  Collider* collider = nullptr;
};

// Trigger physics: box and sphere colliders, kinematic bodies, trigger reports every fixed step,
// ray and box casts. There is no collision response: bodies go where the game puts them. One
// per Game (Game::GetPhysics), made on first use; the colliders and bodies join and leave it
// themselves. The machinery (grid, pairs, hearers) is in PhysicsInternal.h.
//
// Pairs. A body's collider is tested against the colliders of the static world and of other
// bodies; a pair reports when at least one of the two is a trigger and they overlap strictly
// (touching faces do not overlap). Two solid colliders never report (obstacles stop the truck
// through their trigger volumes and the look-ahead ray), colliders of one body never meet, and
// static colliders never meet each other: whatever moves and must report needs a KinematicBody.
// A collider whose bounds are not finite (an infinite or NaN placement) meets nothing.
//
// Reports. Each Step sends, in this order, the exits of pairs that stopped overlapping, the
// enters of new pairs, then a stay for every pair that overlapped before and still does. Within
// each group pairs are ordered by their colliders' registration order, so the same scene and
// the same moves give the same reports. A report goes to the active and enabled components of
// both colliders' objects (first the object of the earlier registered collider), each told the
// other collider. Every collider of a multi-collider body is its own pair.
//
// Pairing holds per component: the exit of a pair goes to exactly the components that heard its
// enter and are still active and enabled when the pair ends. A component enabled or added while
// the pair lasts hears its stays but neither its enter nor its exit; one that was switched off
// and on again in between still hears the exit.
//
// Leaving. A collider that stops being active and enabled while it overlaps (disabled, its
// object deactivated, destroyed) reports the exits of its pairs at once, from its OnDisable:
// to the other side, and to its own object's components that are still active and enabled
// (none when its object was deactivated). Nothing is reported while a scene is torn down.
// Handlers may disable, deactivate or destroy anything: an enter or a stay whose collider left
// during its delivery ends there (its exit has been sent), a pending enter of a collider that
// left is dropped, and an exit in delivery ends only when one of its colliders is destroyed.
// Enabling, activating, setting a shape, adding a body and leaving a body's subtree take effect
// at once.
//
// Failures. Every report runs through Contained (engine/Contain.h): a handler that throws is
// logged with its object's path and skipped; the rest of the report, the step and every later
// step go on.
//
// Cost. A step costs what moved and what the bodies touch, never the size of the static world
// or the number of pairs of bodies; removing a collider costs the same whatever the number of
// colliders; a steady step makes no heap allocation. Casts test every body collider (bodies
// are few: the truck) and the static world through a grid.
class Physics final : public FixedStepSystem {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;  // a layer mask: bit n = layer n

  explicit Physics(Game& game);
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;
  ~Physics() override;

  // One fixed step (after FixedUpdate): finds overlaps and delivers the reports. A step asked
  // for from inside a report does nothing.
  void Step() override;

  // casts: the nearest collider on a layer of `layerMask` (bit n = layer n) whose surface is met
  // at a distance in [0, maxDistance] along `direction` (normalised here; zero: no hit). A cast
  // starting inside a collider does not hit that collider. Triggers are hit unless `hitTriggers`
  // is false. Body colliders are taken at their current placement.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               uint32_t layerMask, RaycastHit& hit, bool hitTriggers = true);
  // Sweeps the box (centre, half extents, orientation) without turning it; `hit.point` is where
  // it first touches the collider.
  bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
               const glm::vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
               bool hitTriggers = true);

  // inspection
  size_t StaticColliderCount() const;
  size_t BodyColliderCount() const;
  size_t OverlapCount() const;  // pairs overlapping since the last step

 private:
  // membership, called by the colliders and bodies
  friend class Collider;
  friend class KinematicBody;
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Forget(Collider& collider);  // destroyed: no report in delivery may reach it
  void ShapeChanged(Collider& collider);
  void BodyChanged(KinematicBody& body);  // enabled or disabled: its colliders are re-assigned

  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace hw
