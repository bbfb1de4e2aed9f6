// The two grids: static colliders, indexed once and re-indexed when their transform moves; and
// the triggers of bodies, re-read every step and re-indexed when they cross a cell edge.
#include <algorithm>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"

namespace hw {

using physics_internal::CellHash;
using physics_internal::Finite;

// --- static index ---------------------------------------------------------------------

Physics::CellRange Physics::CellsOf(const ColliderShape& s) {
  // floor without a library call; far-off values are clamped (they only make a large range)
  auto cell = [](float v) {
    float c = std::clamp(v * (1.0f / kCellSize), -1e9f, 1e9f);
    int i = static_cast<int>(c);
    return i - (c < static_cast<float>(i));
  };
  return {cell(s.boundsMin.x), cell(s.boundsMin.z), cell(s.boundsMax.x), cell(s.boundsMax.z)};
}

std::vector<Physics::CellEntry>& Physics::Bucket(int x, int z) {
  return buckets_[CellHash(x, z, buckets_.size())];
}

void Physics::Index(int slot) {
  StaticEntry& e = statics_[slot];
  bool finite = Finite(e.shape.boundsMin) && Finite(e.shape.boundsMax);
  CellRange r;
  if (finite) r = CellsOf(e.shape);
  double cells = r.Count();
  if (!finite || cells > kMaxCellsPerCollider) {
    e.large = true;
    large_.push_back(static_cast<uint32_t>(slot));
    return;
  }
  e.large = false;
  e.cells = r;
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z)
      Bucket(x, z).push_back(
          {e.shape.boundsMin, static_cast<uint32_t>(slot), e.shape.boundsMax, hot_[slot].trigger});
  bucketEntries_ += static_cast<size_t>(cells);
  if (maxX_ < minX_) {
    minX_ = r.x0, minZ_ = r.z0, maxX_ = r.x1, maxZ_ = r.z1;
  } else {
    minX_ = std::min(minX_, r.x0), minZ_ = std::min(minZ_, r.z0);
    maxX_ = std::max(maxX_, r.x1), maxZ_ = std::max(maxZ_, r.z1);
  }
  if (bucketEntries_ > buckets_.size() * 2) Rehash(buckets_.size() * 4);
}

void Physics::Unindex(int slot) {
  StaticEntry& e = statics_[slot];
  if (e.large) {
    auto it = std::find(large_.begin(), large_.end(), static_cast<uint32_t>(slot));
    if (it != large_.end()) {
      *it = large_.back();
      large_.pop_back();
    }
    return;
  }
  for (int x = e.cells.x0; x <= e.cells.x1; ++x)
    for (int z = e.cells.z0; z <= e.cells.z1; ++z) {
      std::vector<CellEntry>& list = Bucket(x, z);
      for (CellEntry& c : list)
        if (c.slot == static_cast<uint32_t>(slot)) {
          c = list.back();
          list.pop_back();
          --bucketEntries_;
          break;
        }
    }
}

void Physics::Rehash(size_t bucketCount) {
  for (std::vector<CellEntry>& list : buckets_) list.clear();
  buckets_.resize(bucketCount);
  bucketEntries_ = 0;
  for (size_t i = 0; i < statics_.size(); ++i) {
    const StaticEntry& e = statics_[i];
    if (e.large) continue;
    for (int x = e.cells.x0; x <= e.cells.x1; ++x)
      for (int z = e.cells.z0; z <= e.cells.z1; ++z) {
        Bucket(x, z).push_back(
            {e.shape.boundsMin, static_cast<uint32_t>(i), e.shape.boundsMax, hot_[i].trigger});
        ++bucketEntries_;
      }
  }
}

void Physics::SyncHot(int slot) {
  const StaticEntry& e = statics_[slot];
  StaticHot& h = hot_[slot];
  h.boundsMin = e.shape.boundsMin;
  h.boundsMax = e.shape.boundsMax;
  h.trigger = e.collider->IsTrigger();
}

bool Physics::Refresh(int slot) {
  StaticEntry& e = statics_[slot];
  uint32_t version = e.transform->Version();
  if (version == e.version) return false;
  e.version = version;
  e.collider->ComputeWorldShape(e.shape);
  SyncHot(slot);
  if (!e.moved) {
    e.moved = true;
    moved_.push_back(e.collider);
  }
  return true;
}

void Physics::ReindexMoved() {
  // Index order: re-indexing or re-assigning moves other entries, never the ones still listed.
  while (!moved_.empty()) {
    Collider* c = moved_.back();
    moved_.pop_back();
    if (!c->InPhysics() || c->physicsMoving_) continue;
    int slot = c->physicsSlot_;
    statics_[slot].moved = false;
    if (KinematicBody* body = FindBody(*c)) {  // moved under a body
      Assign(*c, body);
      continue;
    }
    Unindex(slot);
    Index(slot);
  }
}

void Physics::RefreshMovedStatics() {
  game_.DrainMovedTransforms([this](Transform& t) {
    scratch_.clear();
    t.gameObject().GetComponents(scratch_);
    for (Collider* c : scratch_)
      if (c->InPhysics() && !c->body_ && !c->physicsMoving_) Refresh(c->physicsSlot_);
  });
  ReindexMoved();
}

// --- body index -----------------------------------------------------------------------

std::vector<uint32_t>& Physics::BodyBucket(int x, int z) {
  return bodyBuckets_[CellHash(x, z, bodyBuckets_.size())];
}

void Physics::IndexBody(int slot) {
  BodyEntry& b = bodies_[slot];
  b.index = BodyIndex::None;
  // Solid body colliders are never met by other bodies (two solids do not report).
  if (!b.trigger || !b.finite) return;
  ++indexedBodies_;
  bodyHot_[slot] = {b.shape.boundsMin, b.shape.boundsMax, b.body};
  if (b.cells.Count() > kMaxCellsPerCollider) {
    b.index = BodyIndex::Large;
    largeBodies_.push_back(static_cast<uint32_t>(slot));
    return;
  }
  b.index = BodyIndex::Grid;
  b.indexed = b.cells;
  const CellRange& r = b.cells;
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z) BodyBucket(x, z).push_back(static_cast<uint32_t>(slot));
  bodyBucketEntries_ += static_cast<size_t>(r.Count());
  // Kept sparse: bodies move every step, so a search should mostly meet its own cells.
  if (bodyBucketEntries_ * 2 > bodyBuckets_.size()) RehashBodies(bodyBuckets_.size() * 4);
}

void Physics::UnindexBody(int slot) {
  BodyEntry& b = bodies_[slot];
  const uint32_t s = static_cast<uint32_t>(slot);
  if (b.index == BodyIndex::Large) {
    auto it = std::find(largeBodies_.begin(), largeBodies_.end(), s);
    *it = largeBodies_.back();
    largeBodies_.pop_back();
  } else if (b.index == BodyIndex::Grid) {
    const CellRange& r = b.indexed;
    for (int x = r.x0; x <= r.x1; ++x)
      for (int z = r.z0; z <= r.z1; ++z) {
        std::vector<uint32_t>& list = BodyBucket(x, z);
        auto it = std::find(list.begin(), list.end(), s);
        *it = list.back();
        list.pop_back();
      }
    bodyBucketEntries_ -= static_cast<size_t>(r.Count());
  } else {
    return;
  }
  --indexedBodies_;
  b.index = BodyIndex::None;
}

void Physics::ShapeRead(int slot) {
  BodyEntry& b = bodies_[slot];
  b.finite = Finite(b.shape.boundsMin) && Finite(b.shape.boundsMax);
  b.cells = b.finite ? CellsOf(b.shape) : CellRange{};
  if (b.index == BodyIndex::None && !b.trigger) return;  // solid: never searched for
  if (b.index == BodyIndex::Grid && b.trigger && b.finite && b.cells == b.indexed) {
    bodyHot_[slot].boundsMin = b.shape.boundsMin;  // the common case: moved within its cells
    bodyHot_[slot].boundsMax = b.shape.boundsMax;
    return;
  }
  UnindexBody(slot);
  IndexBody(slot);
}

void Physics::RehashBodies(size_t bucketCount) {
  for (std::vector<uint32_t>& list : bodyBuckets_) list.clear();
  bodyBuckets_.resize(bucketCount);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const BodyEntry& b = bodies_[i];
    if (b.index != BodyIndex::Grid) continue;
    for (int x = b.indexed.x0; x <= b.indexed.x1; ++x)
      for (int z = b.indexed.z0; z <= b.indexed.z1; ++z)
        BodyBucket(x, z).push_back(static_cast<uint32_t>(i));
  }
}

void Physics::RefreshBodies() {
  Collider* lost = nullptr;  // left its body's subtree (rare: at most one per pass)
  const Transform* read = nullptr;
  ColliderPlacement placement;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& b = bodies_[i];
    uint32_t version = b.transform->Version();
    if (version == b.version) continue;
    b.version = version;
    if (b.transform != read) {  // the colliders of one object are usually listed together
      placement = ColliderPlacement::Of(*b.transform);
      read = b.transform;
    }
    b.collider->ComputeWorldShape(placement, b.shape);
    ShapeRead(static_cast<int>(i));
    if (!lost && !b.transform->IsChildOf(b.body->transform())) lost = b.collider;
  }
  while (lost) {
    Assign(*lost, FindBody(*lost));
    lost = nullptr;
    for (BodyEntry& b : bodies_)
      if (!b.transform->IsChildOf(b.body->transform())) {
        lost = b.collider;
        break;
      }
  }
}

}  // namespace hw
