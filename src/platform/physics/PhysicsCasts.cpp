// Ray and box casts against the bodies and the static grid.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"

namespace hw {

using physics_internal::Finite;

namespace {

// Stands for a cell border that is never reached, on an axis the ray does not move along.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Bounds that meet or touch: a cast may end exactly on a surface.
bool BoundsTouch(const ColliderShape& s, const glm::vec3& lo, const glm::vec3& hi) {
  // Inclusive comparisons, where the overlap tests are strict.
  return s.boundsMin.x <= hi.x && lo.x <= s.boundsMax.x && s.boundsMin.y <= hi.y &&
         lo.y <= s.boundsMax.y && s.boundsMin.z <= hi.z && lo.z <= s.boundsMax.z;
}

int CellOf(float coordinate, float cellSize, int lo, int hi) {
  // floor keeps negative coordinates right: with cells of 10, -5 falls in cell -1, where
  // truncation would give 0. The range is checked as a float because converting an out-of-range
  // float to int is undefined.
  float c = std::floor(coordinate / cellSize);
  if (!(c >= static_cast<float>(lo))) return lo;  // NaN too
  if (c > static_cast<float>(hi)) return hi;
  return static_cast<int>(c);
}

}  // namespace

uint32_t PhysicsWorld::NextStamp() {
  // Each cast gets its own stamp to mark the statics it has met. When the counter wraps to 0, old
  // marks could equal new stamps, so all are cleared and counting restarts at 1; 0 is never a live
  // stamp.
  if (++stamp_ == 0) {
    for (StaticHot& h : hot_) h.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

bool PhysicsWorld::Accept(const Collider& c, uint32_t layerMask, bool hitTriggers) const {
  if (!hitTriggers && c.IsTrigger()) return false;
  // Layer 3 is accepted when bit 3 of the mask is set. The layer must lie in 0 to 31 for the shift
  // to be defined.
  return (layerMask >> c.gameObject().Layer()) & 1u;
}

template <class Visit>
void PhysicsWorld::ForCellsOnRay(const glm::vec3& origin, const glm::vec3& dir, const float& limit,
                                 Visit&& visit) {
  // An empty range of cells means nothing is indexed. `limit` is a reference that the caller
  // lowers as hits are found, which shortens the walk while it runs.
  if (maxX_ < minX_) return;
  const float lo[2] = {minX_ * kCellSize, minZ_ * kCellSize};
  const float hi[2] = {(maxX_ + 1) * kCellSize, (maxZ_ + 1) * kCellSize};
  const float o[2] = {origin.x, origin.z};
  const float d[2] = {dir.x, dir.z};
  // Clips the ray to the grid's rectangle in x and z: t0 becomes the last entry into a slab, t1
  // the first exit, and t0 > t1 means the ray misses the grid.
  float t0 = 0.0f, t1 = limit;
  for (int k = 0; k < 2; ++k) {
    // Parallel to this slab: the ray is outside it for good or never leaves it. Dividing by zero
    // is avoided.
    if (d[k] == 0.0f) {
      if (o[k] < lo[k] || o[k] > hi[k]) return;
      continue;
    }
    float ta = (lo[k] - o[k]) / d[k], tb = (hi[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return;
  // The walk starts in the cell where the ray enters the grid; CellOf clamps a point that rounding
  // puts just outside.
  int ix = CellOf(o[0] + d[0] * t0, kCellSize, minX_, maxX_);
  int iz = CellOf(o[1] + d[1] * t0, kCellSize, minZ_, maxZ_);
  int stepX = d[0] > 0.0f ? 1 : (d[0] < 0.0f ? -1 : 0);
  int stepZ = d[1] > 0.0f ? 1 : (d[1] < 0.0f ? -1 : 0);
  auto boundary = [](int cell, int step) { return (step > 0 ? cell + 1 : cell) * kCellSize; };
  // tMax is the distance along the ray to the next border on an axis, tDelta the distance between
  // borders. With cells of 10 and a direction x of 0.5, borders in x come every 20.
  float tMaxX = stepX ? (boundary(ix, stepX) - o[0]) / d[0] : kInf;
  float tMaxZ = stepZ ? (boundary(iz, stepZ) - o[1]) / d[1] : kInf;
  float tDeltaX = stepX ? kCellSize / std::abs(d[0]) : kInf;
  float tDeltaZ = stepZ ? kCellSize / std::abs(d[1]) : kInf;
  // Bounds the loop whatever rounding does. A grid spanning 4 and 2 cell steps gives 9, while the
  // longest walk through it visits 7 cells.
  long guard = static_cast<long>(maxX_ - minX_) + (maxZ_ - minZ_) + 3;
  for (;;) {
    // Body entries are skipped because NearestHit tests every body directly. A static in several
    // cells is visited again in each; its stamp stops the repeat.
    for (const CellEntry& c : Bucket(ix, iz))
      if (!(c.flags & kBody)) visit(c.slot);
    if (!stepX && !stepZ) return;  // straight up or down: one column
    float tNext = std::min(tMaxX, tMaxZ);
    // Cells that begin beyond the nearest hit so far cannot improve on it. The negated comparison
    // also stops on NaN.
    if (!(tNext <= std::min(t1, limit)) || --guard <= 0) return;
    if (tMaxX < tMaxZ) {
      ix += stepX;
      tMaxX += tDeltaX;
    } else {
      iz += stepZ;
      tMaxZ += tDeltaZ;
    }
    if (ix < minX_ || ix > maxX_ || iz < minZ_ || iz > maxZ_) return;
  }
}

template <class Test, class VisitCells>
bool PhysicsWorld::NearestHit(float maxDistance, uint32_t layerMask, bool hitTriggers,
                              RaycastHit& hit, Test&& test, VisitCells&& visitCells) {
  // Shapes must be current before any test, for statics that moved and for bodies alike.
  RefreshMovedStatics();
  RefreshBodies();
  bool found = false;
  float best = maxDistance;
  uint32_t bestSerial = 0;
  // Nearest first; at the same distance the earlier registered collider, so casts are stable.
  auto consider = [&](Collider* c, const ColliderShape& shape) {
    float t;
    glm::vec3 p, n;
    if (!test(shape, best, t, p, n)) return;
    // Serial 3 at distance 5 replaces serial 7 at distance 5, but serial 9 does not. `hit` is
    // written only on an accepted contact, so a miss leaves it untouched.
    if (found && (t > best || (t == best && c->serial_ > bestSerial))) return;
    found = true;
    best = t;
    bestSerial = c->serial_;
    hit.point = p;
    hit.normal = n;
    hit.distance = t;
    hit.collider = c;
  };
  uint32_t stamp = NextStamp();
  auto meetStatic = [&](uint32_t slot) {
    StaticEntry& e = statics_[slot];
    // Stamped before the layer and trigger check, so a rejected static is not looked at twice
    // either.
    if (hot_[slot].stamp == stamp) return;
    hot_[slot].stamp = stamp;
    if (!Accept(*e.collider, layerMask, hitTriggers)) return;
    assert(e.version == e.transform->Version());  // re-read from its move notice above
    consider(e.collider, e.shape);
  };
  // Bodies and large statics come first: a hit on one lowers `best` before the cells are walked.
  for (BodyEntry& b : bodies_)
    if (Accept(*b.collider, layerMask, hitTriggers)) consider(b.collider, b.shape);
  for (uint32_t slot : large_) meetStatic(slot);
  visitCells(meetStatic, best);
  return found;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
  float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too. A maxDistance of 0 or infinity
  // passes.
  if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || !Finite(origin) || !Finite(direction))
    return false;
  glm::vec3 dir = direction / len;
  auto test = [&](const ColliderShape& shape, float best, float& t, glm::vec3& p, glm::vec3& n) {
    // `best` serves as the cast's maximum distance, so shapes behind the nearest hit are turned
    // down by the shape test itself.
    if (!shape.Raycast(origin, dir, best, t, n)) return false;
    p = origin + dir * t;
    return true;
  };
  auto cells = [&](auto& meetStatic, const float& best) {
    ForCellsOnRay(origin, dir, best, meetStatic);
  };
  return NearestHit(maxDistance, layerMask, hitTriggers, hit, test, cells);
}

bool PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                           const glm::quat& orientation, const glm::vec3& direction,
                           float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           bool hitTriggers) {
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || !Finite(center) || !Finite(direction) ||
      !Finite(halfExtents))
    return false;
  glm::vec3 dir = direction / len;
  ColliderShape caster;
  caster.SetBox(center, glm::normalize(orientation), halfExtents);
  // Bounds of the whole sweep.
  glm::vec3 lo = caster.boundsMin, hi = caster.boundsMax;
  // Only the side the box moves towards is extended: a box from -1 to 1 swept 10 along -x covers
  // -11 to 1. Zero components are skipped because zero times an infinite maxDistance is NaN.
  for (int k = 0; k < 3; ++k) {
    if (dir[k] == 0.0f) continue;
    float reach = dir[k] * maxDistance;
    (reach > 0.0f ? hi[k] : lo[k]) += reach;
  }
  auto test = [&](const ColliderShape& shape, float best, float& t, glm::vec3& p, glm::vec3& n) {
    // The cheap bounds test spares the full sweep for shapes off the path. The bounds cover the
    // whole sweep and do not shrink with `best`.
    return BoundsTouch(shape, lo, hi) && shape.BoxCast(caster, dir, best, t, p, n);
  };
  auto cells = [&](auto& meetStatic, const float&) {
    if (maxX_ < minX_) return;
    int x0 = CellOf(lo.x, kCellSize, minX_, maxX_), x1 = CellOf(hi.x, kCellSize, minX_, maxX_);
    int z0 = CellOf(lo.z, kCellSize, minZ_, maxZ_), z1 = CellOf(hi.z, kCellSize, minZ_, maxZ_);
    // Counted in double because the product could overflow an int. When the sweep covers more
    // cells than there are statics, say 1200 cells against 500, walking the list is shorter.
    double count = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1);
    if (count > static_cast<double>(statics_.size())) {
      // Large statics were already met from large_.
      for (size_t s = 0; s < statics_.size(); ++s)
        if (!statics_[s].large) meetStatic(static_cast<uint32_t>(s));
    } else {
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
          for (const CellEntry& c : Bucket(x, z))
            if (!(c.flags & kBody)) meetStatic(c.slot);
    }
  };
  return NearestHit(maxDistance, layerMask, hitTriggers, hit, test, cells);
}

}  // namespace hw
