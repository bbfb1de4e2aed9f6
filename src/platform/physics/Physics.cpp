// The contract's operations, and membership: which colliders take part, and whether each is
// static or belongs to a body.
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/engine/EngineInternals.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/PhysicsInternal.h"

namespace hw {

// --- the contract ---------------------------------------------------------------------

Physics& Game::GetPhysics() {
  // The cast holds only while physics_ is never given anything but a Physics.
  if (!physics_) physics_ = std::make_unique<Physics>(*this);
  return static_cast<Physics&>(*physics_);
}

Physics::Physics(Game& game) : world_(std::make_unique<PhysicsWorld>(game)) {}
Physics::~Physics() = default;

void Physics::Step() {
  world_->Step();
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
  return world_->Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                      const glm::quat& orientation, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
  return world_->BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, hit,
                         hitTriggers);
}

size_t Physics::StaticColliderCount() const {
  return world_->StaticColliderCount();
}
size_t Physics::BodyColliderCount() const {
  return world_->BodyColliderCount();
}
size_t Physics::OverlapCount() const {
  return world_->OverlapCount();
}

void Physics::Register(Collider& collider) {
  world_->Register(collider);
}
void Physics::Unregister(Collider& collider) {
  world_->Unregister(collider);
}
void Physics::Forget(Collider& collider) {
  world_->Forget(collider);
}
void Physics::ShapeChanged(Collider& collider) {
  world_->ShapeChanged(collider);
}
void Physics::BodyChanged(KinematicBody& body) {
  world_->BodyChanged(body);
}

// --- membership -----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Game& game) : game_(game) {
  // The bucket table must exist before the first collider is indexed; the reserves take room now
  // so that early steps need not grow these lists.
  Rehash(1024);
  deliveries_.reserve(16);
  pairs_.reserve(64);
  found_.reserve(64);
  events_.reserve(64);
  hearers_.resize(1);
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders may outlive the world. With the slot at -1 InPhysics() is false, so no later call
  // uses an index into lists that are gone. No exits are sent here.
  for (StaticEntry& e : statics_) e.collider->physicsSlot_ = -1;
  for (BodyEntry& b : bodies_) b.collider->physicsSlot_ = -1;
}

KinematicBody* PhysicsWorld::FindBody(const Collider& collider) const {
  // The walk starts at the collider's own object, so the nearest body wins. A body that is
  // switched off is passed over and the search goes on to its ancestors.
  for (const Transform* t = &collider.transform(); t; t = t->Parent())
    for (const auto& c : t->gameObject().Components())
      if (auto* body = dynamic_cast<KinematicBody*>(c.get()); body && body->IsActiveAndEnabled())
        return body;
  return nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
  if (collider.InPhysics()) return;
  // Zero means never registered. The serial survives Unregister, so a collider disabled and
  // enabled again keeps its place in the report order.
  if (collider.serial_ == 0) collider.serial_ = nextSerial_++;
  if (KinematicBody* body = FindBody(collider))
    AddBody(collider, body);
  else
    AddStatic(collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (!collider.InPhysics()) return;
  // The entry is removed before ExitAll below, so a handler that makes this collider leave again
  // finds InPhysics() false and the second call returns at once.
  if (collider.physicsMoving_)
    RemoveBody(collider.physicsSlot_);
  else
    RemoveStatic(collider.physicsSlot_);
  // An enter or a stay of the collider ends here; an exit goes on to its hearers.
  for (Delivery* d : deliveries_) {
    if (d->kind == Report::Exit) continue;
    if (d->a == &collider) d->a = nullptr;
    if (d->b == &collider) d->b = nullptr;
  }
  ExitAll(collider);
}

void PhysicsWorld::Forget(Collider& collider) {
  // Unlike Unregister, this cuts exits in delivery as well, since the collider is about to be gone
  // and no pointer to it may be followed.
  for (Delivery* d : deliveries_) {
    if (d->a == &collider) d->a = nullptr;
    if (d->b == &collider) d->b = nullptr;
  }
  for (Event& e : events_)
    if (e.a == &collider || e.b == &collider) Void(e);
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
  // Nothing to update: AddStatic and AddBody read the shape afresh when the collider joins.
  if (!collider.InPhysics()) return;
  int slot = collider.physicsSlot_;
  if (collider.physicsMoving_) {
    BodyEntry& b = bodies_[slot];
    b.trigger = collider.IsTrigger();
    b.local = collider.Local();
    b.still = 0;
    collider.ComputeWorldShape(b.shape);
    ShapeRead(slot);
    return;
  }
  StaticEntry& e = statics_[slot];
  // The version must belong to the placement the shape is built from; NearestHit asserts that it
  // still matches the transform.
  e.version = e.transform->Version();
  collider.ComputeWorldShape(e.shape);
  SyncHot(slot);
  // The new shape is already in place here, so Unindex must not work out the old cells from
  // e.shape.
  Unindex(slot);
  Index(slot);
}

void PhysicsWorld::BodyChanged(KinematicBody& body) {
  // The colliders are gathered first because Assign adds to and reorders bodies_, which would
  // upset a walk over that list.
  std::vector<Collider*> colliders;
  if (body.IsActiveAndEnabled()) {
    // The subtree may hold colliders of a nearer body; FindBody is asked for each one below, so
    // those keep their owner.
    colliders = body.gameObject().GetComponentsInChildren<Collider>();
  } else {
    // Switched off: what it held may have left its subtree since the last step.
    for (const BodyEntry& b : bodies_)
      if (b.body == &body) colliders.push_back(b.collider);
  }
  for (Collider* c : colliders)
    if (c->InPhysics()) Assign(*c, FindBody(*c));
}

void PhysicsWorld::Assign(Collider& collider, KinematicBody* body) {
  // A static collider that still has no body matches no branch and stays as it is. None of the
  // branches calls ExitAll.
  int slot = collider.physicsSlot_;
  if (collider.physicsMoving_ && body) {
    // Only the owner changes, so slot and shape stay. The body pointer is kept in the entry, in
    // bodyHot_ and in the collider, and the three must agree.
    bodies_[slot].body = body;
    bodies_[slot].bodyTransform = &body->transform();
    bodyHot_[slot].body = body;
    collider.body_ = body;
  } else if (collider.physicsMoving_) {
    // Removal comes first: it sets the collider's slot to -1, which would wipe the slot that
    // AddStatic hands out.
    RemoveBody(slot);
    AddStatic(collider);
  } else if (body) {
    RemoveStatic(slot);
    AddBody(collider, body);
  }
}

void PhysicsWorld::AddStatic(Collider& collider) {
  StaticEntry e{};
  e.collider = &collider;
  e.transform = &collider.transform();
  e.version = e.transform->Version();
  collider.ComputeWorldShape(e.shape);
  int slot = static_cast<int>(statics_.size());
  statics_.push_back(e);
  // hot_ runs parallel to statics_: the same slot means the same collider. Both must have grown
  // before SyncHot and Index use the slot.
  hot_.push_back({});
  SyncHot(slot);
  collider.physicsSlot_ = slot;
  collider.physicsMoving_ = false;
  collider.body_ = nullptr;
  // Paired with RemoveWatcher in RemoveStatic; each static entry holds one watch on its transform.
  e.transform->AddWatcher();
  Index(slot);
}

void PhysicsWorld::RemoveStatic(int slot) {
  Collider* c = statics_[slot].collider;
  statics_[slot].transform->RemoveWatcher();
  // The moved flag must be true exactly when the collider is in moved_: erasing the end iterator
  // of a failed find is undefined. moved_ holds colliders, not slots, so the swap below leaves it
  // valid.
  if (statics_[slot].moved) moved_.erase(std::find(moved_.begin(), moved_.end(), c));
  Unindex(slot);
  int last = static_cast<int>(statics_.size()) - 1;
  if (slot != last) {
    // Cell entries store slot numbers, so the last entry leaves the grid under its old number and
    // returns under the new one. Removing slot 1 of 5 takes entry 4 out, copies it to 1 and
    // indexes it as 1.
    Unindex(last);
    statics_[slot] = statics_[last];
    hot_[slot] = hot_[last];
    statics_[slot].collider->physicsSlot_ = slot;
    statics_.pop_back();
    hot_.pop_back();
    Index(slot);
  } else {
    statics_.pop_back();
    hot_.pop_back();
  }
  c->physicsSlot_ = -1;
  c->body_ = nullptr;
}

void PhysicsWorld::AddBody(Collider& collider, KinematicBody* body) {
  BodyEntry b{};
  b.collider = &collider;
  b.body = body;
  b.transform = &collider.transform();
  b.bodyTransform = &body->transform();
  b.local = collider.Local();
  b.version = b.transform->Version();
  b.trigger = collider.IsTrigger();
  b.index = BodyIndex::None;
  collider.ComputeWorldShape(b.shape);
  int slot = static_cast<int>(bodies_.size());
  collider.physicsSlot_ = slot;
  collider.physicsMoving_ = true;
  collider.body_ = body;
  bodies_.push_back(b);
  // Five lists run parallel by slot: bodies_, bodyHot_, partnerEpoch_, partners_ and insides_. All
  // must have their new element before ShapeRead is called with the slot.
  bodyHot_.push_back({});
  partnerEpoch_.push_back(0);
  partners_.emplace_back();
  partners_.back().reserve(16);  // room made with the body, not in a step
  insides_.emplace_back();
  ShapeRead(slot);
}

void PhysicsWorld::RemoveBody(int slot) {
  // Swapped with the last: searches and reports do not depend on the order of the list.
  Collider* c = bodies_[slot].collider;
  // Done while the slot still names the leaving collider; after the swap it would name another.
  UnindexBody(slot);
  int last = static_cast<int>(bodies_.size()) - 1;
  if (slot != last) {
    // With four entries, removing slot 1 turns entry 3 into entry 1, and its collider's
    // physicsSlot_ must follow. When the slot is itself the last, the pops below are enough.
    RenumberBody(last, slot);
    bodies_[slot] = bodies_[last];
    bodyHot_[slot] = bodyHot_[last];
    partnerEpoch_[slot] = partnerEpoch_[last];
    std::swap(partners_[slot], partners_[last]);  // the lists keep their room
    insides_[slot] = insides_[last];
    bodies_[slot].collider->physicsSlot_ = slot;
  }
  // Every parallel list drops its last element, or slots would stop matching between them.
  bodies_.pop_back();
  bodyHot_.pop_back();
  partnerEpoch_.pop_back();
  partners_.pop_back();
  insides_.pop_back();
  c->physicsSlot_ = -1;
  c->physicsMoving_ = false;
  c->body_ = nullptr;
}

}  // namespace hw
