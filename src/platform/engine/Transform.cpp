/*
 * Keeps each object's place in the scene tree and its local placement, and derives world placement
 * from them on demand. Setters write local values and call MarkDirty, which flags the subtree;
 * nothing is recomputed until a getter finds the stale bit and Refresh pulls values down from the
 * nearest fresh ancestor. World-space setters convert through the parent and end in the local
 * ones. SetParent relinks the tree, updates the scene's version counters and then passes on the
 * new activation state.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw {

namespace {
constexpr float kEpsilon = 1e-6f;

// `fallback` is returned as given, so callers pass a unit vector. A NaN length fails the
// comparison and yields the fallback too.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  float len = glm::length(v);
  return len > kEpsilon ? v / len : fallback;
}
}  // namespace

// --- hierarchy --------------------------------------------------------------------------

void Transform::Detach() {
  // Local values and cached world values stay untouched here, so a caller that keeps the object
  // alive must link it again and mark it dirty, as SetParent does.
  gameObject_.GetScene().AssertNotVisiting();
  std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject_.GetScene().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  // Erasing in place keeps the order of the remaining siblings, which Scene::Find and the hook
  // order depend on.
  if (it != list.end()) list.erase(it);
  if (parent_) ++parent_->childListVersion_;
  ++gameObject_.GetScene().hierarchyVersion_;
  parent_ = nullptr;
}

// With `keepWorld` the local values are recomputed to hold the world placement; otherwise they
// stay and the object moves with its new parent.
void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  assert(!parent || &parent->gameObject().GetScene() == &gameObject_.GetScene());
  // Refuse cycles: a parent below this object.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;
  // Under an object whose destroy has been carried out (its memory goes at the end of the
  // frame): this one dies with it, as under a dying one, instead of keeping a parent that is
  // about to be freed.
  if (parent && parent->gameObject().destroyed_) {
    gameObject_.GetScene().DestroyNow(gameObject_);
    return;
  }

  // Read before Detach, while the old parent still defines them. The reads also clear `marked_`,
  // without which the MarkDirty below would return early.
  glm::vec3 worldPos = Position();
  glm::quat worldRot = Rotation();
  glm::vec3 worldScale = LossyScale();
  Detach();
  parent_ = parent;
  (parent ? parent->children_ : gameObject_.GetScene().roots_).push_back(this);
  if (parent) ++parent->childListVersion_;
  ++gameObject_.GetScene().hierarchyVersion_;
  if (keepWorld) {
    if (parent) {
      glm::quat parentRot = parent->Rotation();
      glm::vec3 parentScale = parent->LossyScale();
      localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
      localPosition_ = parent->InverseTransformPoint(worldPos);
      // A parent scale near zero cannot be divided out, so the world value is kept: 6 under a
      // parent scale of 2 becomes 3, under 0 it stays 6.
      auto div = [](float a, float b) { return std::abs(b) > kEpsilon ? a / b : a; };
      localScale_ = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                     div(worldScale.z, parentScale.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  // Comes last, so that hooks run by the activation change find the new parent and placement in
  // place. A root takes its state from the scene's live flag.
  gameObject_.UpdateActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy()
                                             : gameObject_.GetScene().Live());
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform::~Transform() {
  // The Game's queue must not keep a transform whose memory is going away.
  if (queued_) gameObject_.GetScene().GetGame().ForgetMovedTransform(*this);
}

// A marked transform has a wholly marked subtree, so the walk can stop there. Several moves
// between two reads therefore raise `version_` once, not once per move.
void Transform::MarkDirty() {
  if (marked_) return;
  ++version_;
  stale_ = kWorldStale | kInverseStale;
  // `queued_` keeps a watched transform from entering the Game's queue twice.
  if (watchers_ > 0 && !queued_) {
    queued_ = true;
    gameObject_.GetScene().GetGame().QueueMovedTransform(*this);
  }
  for (Transform* c : children_) c->MarkDirty();
  marked_ = true;
}

// --- local placement ------------------------------------------------------------------

void Transform::SetLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  if (q == localRotation_) return;  // the kept rotation again (normalising it may move a bit)
  const glm::quat n = glm::normalize(q);
  // Catches a scaled form of the kept rotation: (2,0,0,0) normalises to the identity (1,0,0,0) and
  // marks nothing.
  if (n == localRotation_) return;
  localRotation_ = n;
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkDirty();
}
// The angles apply about the parent's fixed axes, x first, then y, then z.
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(glm::quat(glm::radians(degrees)));
}

// --- world placement ------------------------------------------------------------------

void Transform::Refresh() const {
  marked_ = false;  // a stale parent is refreshed too, so no marked ancestor stays
  // translation * rotation * scale, written out: the same numbers as the three products
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                  glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
  if (parent_) {
    // Climbs only as far as the ancestors are stale.
    if (parent_->stale_ & kWorldStale) parent_->Refresh();
    world_ = parent_->world_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // A per-axis product that ignores rotation. Under a parent scaled (2,1,1), a unit child turned
    // 90 degrees about z reports (2,1,1), although its y axis is the stretched one.
    lossyScale_ = parent_->lossyScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  // The inverse bit stays set, so the matrix inversion is paid for only when WorldToLocal is
  // called.
  stale_ = static_cast<uint8_t>(stale_ & ~kWorldStale);
}

const glm::mat4& Transform::LocalToWorld() const {
  if (stale_ & kWorldStale) Refresh();
  return world_;
}

const glm::mat4& Transform::WorldToLocal() const {
  if (stale_ & kInverseStale) {
    worldInverse_ = glm::inverse(LocalToWorld());
    stale_ = static_cast<uint8_t>(stale_ & ~kInverseStale);
  }
  return worldInverse_;
}

glm::vec3 Transform::Position() const {
  return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
  // Under a parent at (10,0,0) with scale 2, world (14,0,0) is stored as local (2,0,0).
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::Rotation() const {
  if (stale_ & kWorldStale) Refresh();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::LossyScale() const {
  if (stale_ & kWorldStale) Refresh();
  return lossyScale_;
}

// --- directions -----------------------------------------------------------------------

glm::vec3 Transform::Forward() const {
  return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Up() const {
  return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Right() const {
  return Rotation() * glm::vec3(1, 0, 0);
}

void Transform::SetForward(const glm::vec3& dir) {
  SetRotation(LookRotation(dir, {0, 1, 0}));
}

void Transform::SetUp(const glm::vec3& dir) {
  glm::vec3 to = SafeNormalize(dir, {0, 1, 0});
  // The shortest turn from the current up to the new one, so the rest of the orientation is
  // carried along rather than rebuilt as in SetForward.
  glm::quat delta = glm::rotation(Up(), to);
  SetRotation(glm::normalize(delta * Rotation()));
}

glm::quat Transform::LookRotation(const glm::vec3& dir, const glm::vec3& up) {
  glm::vec3 z = SafeNormalize(dir, {0, 0, 1});
  glm::vec3 x = glm::cross(up, z);
  // A zero `up` lands here as well. The 0.9 limit picks a helper axis well away from `z`: for
  // `dir` (0,1,0) it is (1,0,0), giving (0,0,1) as right.
  if (glm::length(x) < kEpsilon) {
    // Looking straight along `up`: any right vector will do; keep it stable.
    x = glm::cross(glm::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  // `up` is only a hint: the real up axis is rebuilt perpendicular to `z` and `x`.
  glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// --- motion ---------------------------------------------------------------------------

void Transform::Translate(const glm::vec3& delta, Space space) {
  // Self space applies rotation but not scale: (0,0,1) moves one world unit along Forward at any
  // scale.
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
  glm::quat q = glm::angleAxis(glm::radians(degrees), SafeNormalize(axis, {0, 1, 0}));
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  glm::quat q(glm::radians(eulerDegrees));
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  glm::vec3 dir = worldTarget - Position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (glm::length(dir) < kEpsilon) return;
  SetRotation(LookRotation(dir, worldUp));
}

// --- conversions ----------------------------------------------------------------------

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
  // Neither scale nor translation applies, so the length of `d` is preserved.
  return Rotation() * d;
}
}  // namespace hw
