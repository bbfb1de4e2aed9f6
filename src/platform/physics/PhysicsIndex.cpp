// The two grids and their searches: static colliders, indexed once and re-indexed when their
// transform moves; and the triggers of bodies, re-read and re-gridded every step.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"

namespace hw {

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

// --- static searches -----------------------------------------------------------------

void Physics::MeetNear(const BodyEntry& a, uint32_t slot) {
  // Every static that moved was re-read from its move notice when the step began.
  const StaticEntry& e = statics_[slot];
  assert(e.version == e.transform->Version());
  if (ColliderShape::Overlap(a.shape, e.shape)) found_.push_back(MakePair(a.collider, e.collider));
}

void Physics::MeetStatics(const BodyEntry& a, const CellRange& range) {
  const glm::vec3 lo = a.shape.boundsMin, hi = a.shape.boundsMax;
  const bool trigger = a.trigger;
  // No stamps here: a static collider met in two cells is found twice and deduplicated later.
  auto near = [&](const glm::vec3& min, const glm::vec3& max, uint32_t otherTrigger) {
    return (lo.x < max.x) & (min.x < hi.x) & (lo.z < max.z) & (min.z < hi.z) & (lo.y < max.y) &
           (min.y < hi.y) & (trigger | (otherTrigger != 0));
  };
  auto meet = [&](uint32_t slot) {
    const StaticHot& h = hot_[slot];
    if (near(h.boundsMin, h.boundsMax, h.trigger)) MeetNear(a, slot);
  };
  if (range.Count() > static_cast<double>(statics_.size())) {
    for (size_t s = 0; s < statics_.size(); ++s) meet(static_cast<uint32_t>(s));
    return;
  }
  const int x0 = std::max(range.x0, minX_), z0 = std::max(range.z0, minZ_);
  const int x1 = std::min(range.x1, maxX_), z1 = std::min(range.z1, maxZ_);
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z)
      for (const CellEntry& c : Bucket(x, z))
        if (near(c.boundsMin, c.boundsMax, c.trigger)) MeetNear(a, c.slot);
  for (uint32_t slot : large_) meet(slot);
}

// --- body grid ----------------------------------------------------------------------

void Physics::ShapeRead(BodyEntry& b) {
  b.finite = Finite(b.shape.boundsMin) && Finite(b.shape.boundsMax);
  b.cells = b.finite ? CellsOf(b.shape) : CellRange{};
}

void Physics::RefreshBodies() {
  Collider* lost = nullptr;  // left its body's subtree (rare: at most one per pass)
  const Transform* read = nullptr;
  ColliderPlacement placement;
  for (BodyEntry& b : bodies_) {
    uint32_t version = b.transform->Version();
    if (version == b.version) continue;
    b.version = version;
    if (b.transform != read) {  // the colliders of one object are usually listed together
      placement = ColliderPlacement::Of(*b.transform);
      read = b.transform;
    }
    b.local.Place(placement, b.shape);
    ShapeRead(b);
    if (!lost && !b.transform->IsChildOf(*b.bodyTransform)) lost = b.collider;
  }
  while (lost) {
    Assign(*lost, FindBody(*lost));
    lost = nullptr;
    for (BodyEntry& b : bodies_)
      if (!b.transform->IsChildOf(*b.bodyTransform)) {
        lost = b.collider;
        break;
      }
  }
}

bool Physics::GridCells(const glm::vec3& lo, const glm::vec3& hi, CellRange& r) const {
  if (hi.x < gridMin_.x || lo.x > gridMax_.x || hi.z < gridMin_.y || lo.z > gridMax_.y)
    return false;
  auto cell = [this](float v, float origin, int count) {
    float c = std::clamp((v - origin) * gridInvCell_, 0.0f, static_cast<float>(count - 1));
    return static_cast<int>(c);  // not negative: truncation floors
  };
  r = {cell(lo.x, gridMin_.x, gridW_), cell(lo.z, gridMin_.y, gridH_),
       cell(hi.x, gridMin_.x, gridW_), cell(hi.z, gridMin_.y, gridH_)};
  return true;
}

void Physics::BuildBodyGrid() {
  constexpr size_t kFew = 16;  // up to this many, a search meets every one
  gridItems_.clear();
  gridWide_.clear();
  gridW_ = gridH_ = 0;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const BodyEntry& b = bodies_[i];
    if (!b.trigger || !b.finite) continue;  // two solids never report
    const ColliderShape& s = b.shape;
    gridItems_.push_back({s.boundsMin, static_cast<uint32_t>(i), s.boundsMax, 0, b.body});
    lo = glm::min(lo, glm::vec2(s.boundsMin.x, s.boundsMin.z));
    hi = glm::max(hi, glm::vec2(s.boundsMax.x, s.boundsMax.z));
  }
  const glm::vec2 extent = hi - lo;
  if (gridItems_.size() <= kFew || !std::isfinite(extent.x) || !std::isfinite(extent.y)) return;

  // Cells of kCellSize, made coarser while the grid would have many more cells than items.
  const double maxCells = std::max(4096.0, 8.0 * static_cast<double>(gridItems_.size()));
  float cell = kCellSize;
  auto across = [&extent](float size, int axis) {
    return std::floor(static_cast<double>(extent[axis]) / size) + 1.0;
  };
  while (across(cell, 0) * across(cell, 1) > maxCells) cell *= 2.0f;
  gridW_ = static_cast<int>(across(cell, 0));
  gridH_ = static_cast<int>(across(cell, 1));
  gridMin_ = lo;
  gridMax_ = hi;
  gridInvCell_ = 1.0f / cell;

  // Counted into the cells, summed into ends, then filled backwards so each end becomes a start.
  const size_t cells = static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_);
  gridStarts_.assign(cells + 1, 0);
  auto forCells = [this](const CellRange& r, auto&& f) {
    for (int z = r.z0; z <= r.z1; ++z)
      for (int x = r.x0; x <= r.x1; ++x) f(static_cast<size_t>(z) * gridW_ + x);
  };
  CellRange r;
  for (size_t k = 0; k < gridItems_.size(); ++k) {
    GridItem& item = gridItems_[k];
    GridCells(item.boundsMin, item.boundsMax, r);
    if (r.Count() > kMaxCellsPerCollider) {
      item.wide = 1;
      gridWide_.push_back(static_cast<uint32_t>(k));
      continue;
    }
    forCells(r, [this](size_t c) { ++gridStarts_[c]; });
  }
  for (size_t c = 1; c < cells; ++c) gridStarts_[c] += gridStarts_[c - 1];
  gridStarts_[cells] = gridStarts_[cells - 1];
  gridEntries_.resize(gridStarts_[cells]);
  for (size_t k = 0; k < gridItems_.size(); ++k) {
    const GridItem& item = gridItems_[k];
    if (item.wide) continue;
    GridCells(item.boundsMin, item.boundsMax, r);
    forCells(r, [this, k](size_t c) { gridEntries_[--gridStarts_[c]] = static_cast<uint32_t>(k); });
  }
}

void Physics::MeetBodies(const BodyEntry& a, uint32_t self) {
  // Every finite body collider searches, so a trigger leaves the pair with an earlier listed
  // trigger to that one's search. A trigger met in two cells is deduplicated later.
  const glm::vec3 lo = a.shape.boundsMin, hi = a.shape.boundsMax;
  const uint32_t after = a.trigger ? self : 0;
  auto meet = [&](const GridItem& h) {
    if (!((lo.x < h.boundsMax.x) & (h.boundsMin.x < hi.x) & (lo.z < h.boundsMax.z) &
          (h.boundsMin.z < hi.z) & (lo.y < h.boundsMax.y) & (h.boundsMin.y < hi.y)) ||
        h.slot < after || h.body == a.body)
      return;
    const BodyEntry& b = bodies_[h.slot];
    if (ColliderShape::Overlap(a.shape, b.shape))
      found_.push_back(MakePair(a.collider, b.collider));
  };
  CellRange r;
  if (gridW_ == 0) {
    for (const GridItem& h : gridItems_) meet(h);
    return;
  }
  if (!GridCells(lo, hi, r)) return;
  if (r.Count() > static_cast<double>(gridItems_.size())) {
    for (const GridItem& h : gridItems_) meet(h);
    return;
  }
  for (int z = r.z0; z <= r.z1; ++z)
    for (int x = r.x0; x <= r.x1; ++x) {
      const size_t c = static_cast<size_t>(z) * gridW_ + x;
      for (uint32_t k = gridStarts_[c]; k < gridStarts_[c + 1]; ++k)
        meet(gridItems_[gridEntries_[k]]);
    }
  for (uint32_t k : gridWide_) meet(gridItems_[k]);
}

}  // namespace hw
