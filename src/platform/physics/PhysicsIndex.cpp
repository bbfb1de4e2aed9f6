// The grid and its search. Static colliders are indexed once and re-indexed when their
// transform moves; body triggers are re-read every step and re-indexed when they cross a cell
// edge. A body collider searches the cells under it for both.
#include <algorithm>
#include <cassert>

#include "platform/engine/EngineInternals.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"

namespace hw {

using physics_internal::Finite;

// Cell numbers on both edges are inclusive, so bounds ending exactly at 8 still take in cell 2.
// Callers must rule out non-finite bounds first.
PhysicsWorld::CellRange PhysicsWorld::CellsOf(const ColliderShape& s) {
  // floor without a library call; far-off values are clamped (they only make a large range)
  auto cell = [](float v) {
    // The clamp keeps the value within int, without which the cast below would be undefined for
    // far-off positions.
    float c = std::clamp(v * (1.0f / kCellSize), -1e9f, 1e9f);
    // The cast drops the fraction towards zero, so negative values come out one too high and the
    // next line takes that one off: -5 gives -1.25, cast to -1, corrected to cell -2. An exact -4
    // gives -1 and stays.
    int i = static_cast<int>(c);
    return i - (c < static_cast<float>(i));
  };
  return {cell(s.boundsMin.x), cell(s.boundsMin.z), cell(s.boundsMax.x), cell(s.boundsMax.z)};
}

// Call this only after the new entries are in their buckets, counted in bucketEntries_ and
// recorded in the collider's own range: the Rehash it may start rebuilds the grid from those
// records alone.
void PhysicsWorld::Added(const CellRange& r) {
  // A maximum below the minimum marks a grid that has held nothing yet. The extent starts that
  // way, so searches clamped to it visit no cell.
  if (maxX_ < minX_) {
    minX_ = r.x0, minZ_ = r.z0, maxX_ = r.x1, maxZ_ = r.z1;
  } else {
    minX_ = std::min(minX_, r.x0), minZ_ = std::min(minZ_, r.z0);
    maxX_ = std::max(maxX_, r.x1), maxZ_ = std::max(maxZ_, r.z1);
  }
  // Growing by four keeps a power of two a power of two, which the mask in Bucket() relies on.
  // With 64 buckets, the 129th entry brings 256.
  if (bucketEntries_ > buckets_.size() * 2) Rehash(buckets_.size() * 4);
}

// Refills the buckets from the ranges the colliders were indexed with, not from their current
// shapes, so a later Unindex or UnindexBody finds the entries where it looks. The number of
// entries does not change, so bucketEntries_ is left alone.
void PhysicsWorld::Rehash(size_t bucketCount) {
  for (std::vector<CellEntry>& list : buckets_) list.clear();
  buckets_.resize(bucketCount);
  // Room for a few entries in every cell up front: a body trigger reaching a cell for the first
  // time then makes no allocation in the step.
  for (std::vector<CellEntry>& list : buckets_) list.reserve(4);
  for (size_t i = 0; i < statics_.size(); ++i) {
    const StaticEntry& e = statics_[i];
    if (e.large) continue;
    const CellEntry entry{e.shape.boundsMin, static_cast<uint32_t>(i), e.shape.boundsMax,
                          StaticFlags(e)};
    e.cells.ForEach([&](int x, int z) { Bucket(x, z).push_back(entry); });
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const BodyEntry& b = bodies_[i];
    if (b.index != BodyIndex::Grid) continue;
    const CellEntry entry{{}, static_cast<uint32_t>(i), {}, kTrigger | kBody};
    b.indexed.ForEach([&](int x, int z) { Bucket(x, z).push_back(entry); });
  }
}

// --- static colliders -----------------------------------------------------------------

uint32_t PhysicsWorld::StaticFlags(const StaticEntry& e) {
  // These flags are copied into the cell entries, so a collider that changes its kind, alignment
  // or trigger state must be indexed again before grid searches see it.
  const bool aligned = e.shape.kind == ColliderShape::Kind::Box && e.shape.axisAligned;
  return (e.collider->IsTrigger() ? kTrigger : 0) | (aligned ? kAligned : 0);
}

void PhysicsWorld::Index(int slot) {
  // A new epoch makes kept partners and remembered insides stale, so body colliders search and
  // test the statics afresh.
  ++staticEpoch_;
  StaticEntry& e = statics_[slot];
  bool finite = Finite(e.shape.boundsMin) && Finite(e.shape.boundsMax);
  CellRange r;
  if (finite) r = CellsOf(e.shape);
  // Bounds from 0 to 64 in x and 0 to 63 in z span 17 by 16 cells, 272 in all, and go to the large
  // list; 0 to 63 both ways makes 256 and stays in the grid.
  if (!finite || r.Count() > kMaxCellsPerCollider) {
    e.large = true;
    large_.push_back(static_cast<uint32_t>(slot));
    return;
  }
  e.large = false;
  e.cells = r;
  const CellEntry entry{e.shape.boundsMin, static_cast<uint32_t>(slot), e.shape.boundsMax,
                        StaticFlags(e)};
  r.ForEach([&](int x, int z) { Bucket(x, z).push_back(entry); });
  bucketEntries_ += static_cast<size_t>(r.Count());
  Added(r);
}

// Must run before e.cells is overwritten: Refresh may already have replaced the shape, and only
// the stored range still says where the entries are.
void PhysicsWorld::Unindex(int slot) {
  ++staticEpoch_;
  StaticEntry& e = statics_[slot];
  if (e.large) {
    auto it = std::find(large_.begin(), large_.end(), static_cast<uint32_t>(slot));
    if (it != large_.end()) {
      *it = large_.back();
      large_.pop_back();
    }
    return;
  }
  e.cells.ForEach([&](int x, int z) {
    std::vector<CellEntry>& list = Bucket(x, z);
    // Static and body slots are numbered separately, so the kBody flag has to be checked along
    // with the slot. Two cells of one collider can hash to the same bucket, which then holds it
    // twice; each visit removes one entry, and the break also ends the loop before the shortened
    // list is read further.
    for (CellEntry& c : list)
      if (c.slot == static_cast<uint32_t>(slot) && !(c.flags & kBody)) {
        c = list.back();
        list.pop_back();
        --bucketEntries_;
        break;
      }
  });
}

void PhysicsWorld::SyncHot(int slot) {
  ++staticEpoch_;
  const StaticEntry& e = statics_[slot];
  StaticHot& h = hot_[slot];
  h.boundsMin = e.shape.boundsMin;
  h.boundsMax = e.shape.boundsMax;
  h.trigger = e.collider->IsTrigger();
}

// Updates the shape and the hot copy at once but leaves the cell entries with their old bounds and
// cells. ReindexMoved has to run before the next grid search.
bool PhysicsWorld::Refresh(int slot) {
  StaticEntry& e = statics_[slot];
  uint32_t version = e.transform->Version();
  if (version == e.version) return false;
  e.version = version;
  e.collider->ComputeWorldShape(e.shape);
  SyncHot(slot);
  // The flag keeps a collider that is refreshed several times before re-indexing from being queued
  // twice.
  if (!e.moved) {
    e.moved = true;
    moved_.push_back(e.collider);
  }
  return true;
}

void PhysicsWorld::ReindexMoved() {
  // Index order: re-indexing or re-assigning moves other entries, never the ones still listed.
  while (!moved_.empty()) {
    Collider* c = moved_.back();
    moved_.pop_back();
    // A queued collider may since have left the physics or become a body collider, whose slot no
    // longer refers to statics_.
    if (!c->InPhysics() || c->physicsMoving_) continue;
    // The slot is looked up only now, since removing another static can have moved this one to a
    // different slot.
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

void PhysicsWorld::RefreshMovedStatics() {
  detail::EngineAccess::DrainMovedTransforms(game_, [this](Transform& t) {
    scratch_.clear();
    t.gameObject().GetComponents(scratch_);
    // Colliders that belong to bodies are passed over here; RefreshBodies re-reads those by their
    // own versions.
    for (Collider* c : scratch_)
      if (c->InPhysics() && !c->body_ && !c->physicsMoving_) Refresh(c->physicsSlot_);
  });
  ReindexMoved();
}

// --- body triggers --------------------------------------------------------------------

void PhysicsWorld::IndexBody(int slot) {
  BodyEntry& b = bodies_[slot];
  b.index = BodyIndex::None;
  // Solid body colliders are never searched for: two solids do not report.
  if (!b.trigger || !b.finite) return;
  ++indexedBodies_;
  if (b.cells.Count() > kMaxCellsPerCollider) {
    b.index = BodyIndex::Large;
    largeBodies_.push_back(static_cast<uint32_t>(slot));
    return;
  }
  b.index = BodyIndex::Grid;
  // The range is kept apart from b.cells, which follows every move, so that the entries can be
  // found again after the shape has changed.
  b.indexed = b.cells;
  const CellEntry entry{{}, static_cast<uint32_t>(slot), {}, kTrigger | kBody};
  b.cells.ForEach([&](int x, int z) { Bucket(x, z).push_back(entry); });
  bucketEntries_ += static_cast<size_t>(b.cells.Count());
  Added(b.cells);
}

void PhysicsWorld::UnindexBody(int slot) {
  BodyEntry& b = bodies_[slot];
  const uint32_t s = static_cast<uint32_t>(slot);
  if (b.index == BodyIndex::Large) {
    *std::find(largeBodies_.begin(), largeBodies_.end(), s) = largeBodies_.back();
    largeBodies_.pop_back();
  } else if (b.index == BodyIndex::Grid) {
    // Walks the range stored at indexing, because ShapeRead has already put the new one in b.cells
    // by the time it calls here.
    b.indexed.ForEach([&](int x, int z) {
      std::vector<CellEntry>& list = Bucket(x, z);
      for (CellEntry& c : list)
        if (c.slot == s && (c.flags & kBody)) {
          c = list.back();
          list.pop_back();
          break;
        }
    });
    bucketEntries_ -= static_cast<size_t>(b.indexed.Count());
  } else {
    // A body collider that is not indexed was never counted, so the count below must not drop for
    // it.
    return;
  }
  --indexedBodies_;
  b.index = BodyIndex::None;
}

// Changes only the index entries, and reads bodies_[from], so the body entry must still be there.
// No entries of an earlier body may remain under the new slot, or the two could not be told apart.
void PhysicsWorld::RenumberBody(int from, int to) {
  const BodyEntry& b = bodies_[from];
  const uint32_t f = static_cast<uint32_t>(from), t = static_cast<uint32_t>(to);
  if (b.index == BodyIndex::Large) {
    *std::find(largeBodies_.begin(), largeBodies_.end(), f) = t;
  } else if (b.index == BodyIndex::Grid) {
    b.indexed.ForEach([&](int x, int z) {
      for (CellEntry& c : Bucket(x, z))
        if (c.slot == f && (c.flags & kBody)) {
          c.slot = t;
          break;
        }
    });
  }
}

void PhysicsWorld::ShapeRead(int slot) {
  BodyEntry& b = bodies_[slot];
  b.finite = Finite(b.shape.boundsMin) && Finite(b.shape.boundsMax);
  b.cells = b.finite ? CellsOf(b.shape) : CellRange{};
  // A solid that is still indexed has just stopped being a trigger and must go on, so that its old
  // entries are taken out. Skipping bodyHot_ for other solids is fine because MeetBody looks up
  // indexed slots only.
  if (b.index == BodyIndex::None && !b.trigger) return;  // solid: never searched for
  BodyHot& h = bodyHot_[slot];
  h.boundsMin = b.shape.boundsMin;
  h.boundsMax = b.shape.boundsMax;
  h.body = b.body;
  // Fresh hot bounds are enough while the cells stay the same: a trigger moving from x 1..3 to
  // 1.5..3.5 remains in cell 0, while reaching 4 adds cell 1 and re-indexes it.
  if (b.index == BodyIndex::Grid && b.trigger && b.finite && b.cells == b.indexed) return;
  UnindexBody(slot);
  IndexBody(slot);
}

void PhysicsWorld::RefreshBodies() {
  Collider* lost = nullptr;  // left its body's subtree (rare: at most one per pass)
  const Transform* read = nullptr;
  ColliderPlacement placement;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& b = bodies_[i];
    uint32_t version = b.transform->Version();
    if (version == b.version) continue;
    // Makes FindPairs run a full search for this collider instead of meeting its kept partners
    // again.
    b.still = 0;
    b.version = version;
    if (b.transform != read) {  // the colliders of one object are usually listed together
      placement = ColliderPlacement::Of(*b.transform);
      read = b.transform;
    }
    b.local.Place(placement, b.shape);
    ShapeRead(static_cast<int>(i));
    if (!lost && !b.transform->IsChildOf(*b.bodyTransform)) lost = b.collider;
  }
  // Reassigning waits until the pass is over because it can move or remove entries of bodies_. For
  // the same reason the scan starts again from the beginning after each one.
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

// --- the search -----------------------------------------------------------------------

bool PhysicsWorld::StillInside(const BodyEntry& a, const Insides& in, uint32_t slot) const {
  for (uint32_t k = 0; k < in.count; ++k) {
    const Inside& i = in.at[k];
    if (i.slot != slot) continue;
    // The axis distances are summed in the test below. That sum is never less than the
    // straight-line distance, so the test errs towards a full overlap test, and 1.01 leaves room
    // for rounding. With a depth of 2, a move of (0.5, 0, 1) gives 1.515 and passes; a move of 2
    // along one axis gives 2.02 and fails.
    const glm::vec3 d = glm::abs(a.shape.center - i.from);
    const glm::vec3& e = a.shape.halfExtents;
    return a.shape.upright && e.x + e.y + e.z == i.sizes && (d.x + d.y + d.z) * 1.01f < i.depth;
  }
  return false;
}

void PhysicsWorld::RememberInside(const BodyEntry& a, Insides& in, uint32_t slot) {
  const float depth = ColliderShape::CentreDepth(a.shape, statics_[slot].shape);
  if (depth <= 0.0f) return;
  const glm::vec3& e = a.shape.halfExtents;
  const Inside inside{slot, depth, e.x + e.y + e.z, a.shape.center};
  // Replacing the entry of the same static keeps one per slot, which lets StillInside decide on
  // the first match.
  for (uint32_t k = 0; k < in.count; ++k)
    if (in.at[k].slot == slot) {
      in.at[k] = inside;
      return;
    }
  if (in.count < kInsides) {
    in.at[in.count++] = inside;
    return;
  }
  // With all four places taken, a fifth static overwrites place 0 and next becomes 1; after place
  // 3 it wraps round to 0.
  in.at[in.next] = inside;
  in.next = (in.next + 1) % kInsides;
}

void PhysicsWorld::MeetNear(const BodyEntry& a, uint32_t slot, Insides& in) {
  // Every static that moved was re-read from its move notice when the step began.
  const StaticEntry& e = statics_[slot];
  assert(e.version == e.transform->Version());
  if (ColliderShape::Overlap(a.shape, e.shape)) {
    found_.push_back(MakePair(a.collider, e.collider));
    RememberInside(a, in, slot);
  }
}

void PhysicsWorld::MeetBody(const BodyEntry& a, uint32_t self, uint32_t slot) {
  // Every finite body collider searches, so a trigger leaves the pair with an earlier listed
  // trigger to that one's search.
  const BodyHot& h = bodyHot_[slot];
  const glm::vec3 &lo = a.shape.boundsMin, &hi = a.shape.boundsMax;
  // The comparisons are strict, so bounds that only touch do not meet. For triggers in slots 2 and
  // 5, the search of 2 reports the pair and that of 5 skips it. The body test rules out the
  // collider itself as well as others on its body.
  if (!((lo.x < h.boundsMax.x) & (h.boundsMin.x < hi.x) & (lo.z < h.boundsMax.z) &
        (h.boundsMin.z < hi.z) & (lo.y < h.boundsMax.y) & (h.boundsMin.y < hi.y)) ||
      (a.trigger && slot < self) || h.body == a.body)
    return;
  const BodyEntry& b = bodies_[slot];
  if (ColliderShape::Overlap(a.shape, b.shape)) found_.push_back(MakePair(a.collider, b.collider));
}

void PhysicsWorld::MeetBodies(const BodyEntry& a, uint32_t self) {
  const CellRange& range = a.cells;
  // When the range has more cells than there are colliders to find, walking the list is shorter.
  // It takes in the large triggers too, hence the return before largeBodies_.
  if (range.Count() > static_cast<int64_t>(statics_.size() + indexedBodies_)) {
    for (size_t s = 0; s < bodies_.size(); ++s)
      if (bodies_[s].index != BodyIndex::None) MeetBody(a, self, static_cast<uint32_t>(s));
    return;
  }
  const int x0 = std::max(range.x0, minX_), z0 = std::max(range.z0, minZ_);
  const int x1 = std::min(range.x1, maxX_), z1 = std::min(range.z1, maxZ_);
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z)
      for (const CellEntry& c : Bucket(x, z))
        if (c.flags & kBody) MeetBody(a, self, c.slot);
  for (uint32_t slot : largeBodies_) MeetBody(a, self, slot);
}

// Valid only while the collider stands still and staticEpoch_ matches the epoch of its list. Body
// triggers are searched again because they may have moved.
void PhysicsWorld::MeetAgain(uint32_t self) {
  const BodyEntry& a = bodies_[self];
  for (Collider* c : partners_[self]) found_.push_back(MakePair(a.collider, c));
  MeetBodies(a, self);
}

void PhysicsWorld::KeepPartners(uint32_t self, size_t first) {
  const Collider* collider = bodies_[self].collider;
  std::vector<Collider*>& statics = partners_[self];
  statics.clear();
  // Must run straight after this collider's Meet, before found_ is sorted, while the pairs from
  // `first` on are all its own. The collider can be on either side, as pairs are ordered by
  // serial.
  for (size_t k = first; k < found_.size(); ++k) {
    Collider* other = found_[k].a == collider ? found_[k].b : found_[k].a;
    if (!other->physicsMoving_) statics.push_back(other);
  }
  partnerEpoch_[self] = staticEpoch_;
}

void PhysicsWorld::Meet(uint32_t self) {
  // No stamps here: a collider met in two cells is found twice and deduplicated later.
  const BodyEntry& a = bodies_[self];
  Insides& in = insides_[self];
  // Remembered slots can belong to other statics once the static world has changed, so the list
  // starts empty under the new epoch.
  if (in.epoch != staticEpoch_) in = {staticEpoch_, 0, 0, {}};
  const glm::vec3 lo = a.shape.boundsMin, hi = a.shape.boundsMax;
  const bool trigger = a.trigger;
  const bool aligned = a.shape.kind == ColliderShape::Kind::Box && a.shape.axisAligned;
  // At least one of the two must be a trigger, and the bounds must overlap on all three axes. The
  // test is also needed within a bucket, which can hold entries of distant cells with the same
  // hash.
  auto near = [&](const glm::vec3& min, const glm::vec3& max, uint32_t otherTrigger) {
    return (lo.x < max.x) & (min.x < hi.x) & (lo.z < max.z) & (min.z < hi.z) & (lo.y < max.y) &
           (min.y < hi.y) & (trigger | (otherTrigger != 0));
  };
  const CellRange& range = a.cells;
  if (range.Count() > static_cast<int64_t>(statics_.size() + indexedBodies_)) {
    // hot_ covers every static slot, the large ones included, so this path needs no separate pass
    // over large_.
    for (size_t s = 0; s < statics_.size(); ++s) {
      const StaticHot& h = hot_[s];
      if (near(h.boundsMin, h.boundsMax, h.trigger)) MeetNear(a, static_cast<uint32_t>(s), in);
    }
    for (size_t s = 0; s < bodies_.size(); ++s)
      if (bodies_[s].index != BodyIndex::None) MeetBody(a, self, static_cast<uint32_t>(s));
    return;
  }
  const int x0 = std::max(range.x0, minX_), z0 = std::max(range.z0, minZ_);
  const int x1 = std::min(range.x1, maxX_), z1 = std::min(range.z1, maxZ_);
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z)
      for (const CellEntry& c : Bucket(x, z)) {
        if (c.flags & kBody) {
          MeetBody(a, self, c.slot);
        } else if (near(c.boundsMin, c.boundsMax, c.flags & kTrigger)) {
          if ((aligned && (c.flags & kAligned)) ||  // the bounds test was exact
              StillInside(a, in, c.slot))
            found_.push_back(MakePair(a.collider, statics_[c.slot].collider));
          else
            MeetNear(a, c.slot, in);
        }
      }
  // Large statics have no cell entries, so their bounds come from hot_, and each is tested once
  // per search.
  for (uint32_t slot : large_) {
    const StaticHot& h = hot_[slot];
    if (!near(h.boundsMin, h.boundsMax, h.trigger)) continue;
    if (StillInside(a, in, slot))
      found_.push_back(MakePair(a.collider, statics_[slot].collider));
    else
      MeetNear(a, slot, in);
  }
  for (uint32_t slot : largeBodies_) MeetBody(a, self, slot);
}

}  // namespace hw
