#include "platform/physics/Physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/engine/EngineInternals.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/KinematicBody.h"

namespace hw {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bounds that meet or touch: a cast may end exactly on a surface.
bool BoundsTouch(const ColliderShape& s, const glm::vec3& lo, const glm::vec3& hi) {
  return s.boundsMin.x <= hi.x && lo.x <= s.boundsMax.x && s.boundsMin.y <= hi.y &&
         lo.y <= s.boundsMax.y && s.boundsMin.z <= hi.z && lo.z <= s.boundsMax.z;
}

int CellOf(float coordinate, float cellSize, int lo, int hi) {
  float c = std::floor(coordinate / cellSize);
  if (!(c >= static_cast<float>(lo))) return lo;  // NaN too
  if (c > static_cast<float>(hi)) return hi;
  return static_cast<int>(c);
}

}  // namespace

Physics::Physics(Game& game) : game_(game) {
  buckets_.resize(1024);
  guards_.reserve(16);
  pairs_.reserve(64);
  found_.reserve(64);
  events_.reserve(64);
}

Physics::~Physics() {
  for (StaticEntry& e : statics_) e.collider->physicsSlot_ = -1;
  for (BodyEntry& b : bodies_) b.collider->physicsSlot_ = -1;
}

// --- membership -----------------------------------------------------------------------

KinematicBody* Physics::FindBody(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->Parent())
    for (const auto& c : t->gameObject().Components())
      if (auto* body = dynamic_cast<KinematicBody*>(c.get()); body && body->IsActiveAndEnabled())
        return body;
  return nullptr;
}

void Physics::Register(Collider& collider) {
  if (collider.InPhysics()) return;
  if (collider.serial_ == 0) collider.serial_ = nextSerial_++;
  if (KinematicBody* body = FindBody(collider))
    AddBody(collider, body);
  else
    AddStatic(collider);
}

void Physics::Unregister(Collider& collider) {
  if (!collider.InPhysics()) return;
  if (collider.physicsMoving_)
    RemoveBody(collider.physicsSlot_);
  else
    RemoveStatic(collider.physicsSlot_);
  for (Guard* g : guards_) {
    if (g->a == &collider) g->a = nullptr;
    if (g->b == &collider) g->b = nullptr;
  }
  ExitAll(collider);
}

void Physics::Forget(Collider& collider) {
  for (Guard* g : guards_) {
    if (g->a == &collider) g->a = nullptr;
    if (g->b == &collider) g->b = nullptr;
  }
  for (Event& e : events_)
    if (e.a == &collider || e.b == &collider) e.a = e.b = nullptr;
}

void Physics::ShapeChanged(Collider& collider) {
  if (!collider.InPhysics()) return;
  int slot = collider.physicsSlot_;
  if (collider.physicsMoving_) {
    BodyEntry& b = bodies_[slot];
    b.trigger = collider.IsTrigger();
    collider.ComputeWorldShape(b.shape);
    return;
  }
  StaticEntry& e = statics_[slot];
  e.version = e.transform->Version();
  collider.ComputeWorldShape(e.shape);
  SyncHot(slot);
  Unindex(slot);
  Index(slot);
}

void Physics::BodyChanged(KinematicBody& body) {
  std::vector<Collider*> colliders;
  if (body.IsActiveAndEnabled()) colliders = body.gameObject().GetComponentsInChildren<Collider>();
  for (const BodyEntry& b : bodies_)
    if (b.body == &body) colliders.push_back(b.collider);
  for (Collider* c : colliders)
    if (c->InPhysics()) Assign(*c, FindBody(*c));
}

void Physics::Assign(Collider& collider, KinematicBody* body) {
  int slot = collider.physicsSlot_;
  if (collider.physicsMoving_ && body) {
    bodies_[slot].body = body;
    collider.body_ = body;
  } else if (collider.physicsMoving_) {
    RemoveBody(slot);
    AddStatic(collider);
  } else if (body) {
    RemoveStatic(slot);
    AddBody(collider, body);
  }
}

void Physics::AddStatic(Collider& collider) {
  StaticEntry e{};
  e.collider = &collider;
  e.transform = &collider.transform();
  e.version = e.transform->Version();
  collider.ComputeWorldShape(e.shape);
  int slot = static_cast<int>(statics_.size());
  statics_.push_back(e);
  hot_.push_back({});
  SyncHot(slot);
  collider.physicsSlot_ = slot;
  collider.physicsMoving_ = false;
  collider.body_ = nullptr;
  e.transform->AddWatcher();
  Index(slot);
}

void Physics::RemoveStatic(int slot) {
  Collider* c = statics_[slot].collider;
  statics_[slot].transform->RemoveWatcher();
  if (statics_[slot].moved) moved_.erase(std::find(moved_.begin(), moved_.end(), c));
  Unindex(slot);
  int last = static_cast<int>(statics_.size()) - 1;
  if (slot != last) {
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

void Physics::AddBody(Collider& collider, KinematicBody* body) {
  BodyEntry b{};
  b.collider = &collider;
  b.body = body;
  b.transform = &collider.transform();
  b.version = b.transform->Version();
  b.trigger = collider.IsTrigger();
  collider.ComputeWorldShape(b.shape);
  collider.physicsSlot_ = static_cast<int>(bodies_.size());
  collider.physicsMoving_ = true;
  collider.body_ = body;
  bodies_.push_back(b);
}

void Physics::RemoveBody(int slot) {
  Collider* c = bodies_[slot].collider;
  // Kept in registration order, so that searches and reports do not depend on removals.
  bodies_.erase(bodies_.begin() + slot);
  for (size_t i = static_cast<size_t>(slot); i < bodies_.size(); ++i)
    bodies_[i].collider->physicsSlot_ = static_cast<int>(i);
  c->physicsSlot_ = -1;
  c->physicsMoving_ = false;
  c->body_ = nullptr;
}

// --- static index ---------------------------------------------------------------------

void Physics::CellRange(const ColliderShape& s, int& x0, int& z0, int& x1, int& z1) const {
  // floor without a library call; far-off values are clamped (they only make a large range)
  auto cell = [](float v) {
    float c = std::clamp(v * (1.0f / kCellSize), -1e9f, 1e9f);
    int i = static_cast<int>(c);
    return i - (c < static_cast<float>(i));
  };
  x0 = cell(s.boundsMin.x);
  z0 = cell(s.boundsMin.z);
  x1 = cell(s.boundsMax.x);
  z1 = cell(s.boundsMax.z);
}

std::vector<Physics::CellEntry>& Physics::Bucket(int x, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
  h ^= h >> 15;
  return buckets_[h & (buckets_.size() - 1)];
}

void Physics::Index(int slot) {
  StaticEntry& e = statics_[slot];
  bool finite = Finite(e.shape.boundsMin) && Finite(e.shape.boundsMax);
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  if (finite) CellRange(e.shape, x0, z0, x1, z1);
  double cells = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1);
  if (!finite || cells > kMaxCellsPerCollider) {
    e.large = true;
    large_.push_back(static_cast<uint32_t>(slot));
    return;
  }
  e.large = false;
  e.x0 = x0;
  e.z0 = z0;
  e.x1 = x1;
  e.z1 = z1;
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z)
      Bucket(x, z).push_back(
          {e.shape.boundsMin, static_cast<uint32_t>(slot), e.shape.boundsMax, hot_[slot].trigger});
  bucketEntries_ += static_cast<size_t>(cells);
  if (maxX_ < minX_) {
    minX_ = x0, minZ_ = z0, maxX_ = x1, maxZ_ = z1;
  } else {
    minX_ = std::min(minX_, x0), minZ_ = std::min(minZ_, z0);
    maxX_ = std::max(maxX_, x1), maxZ_ = std::max(maxZ_, z1);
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
  for (int x = e.x0; x <= e.x1; ++x)
    for (int z = e.z0; z <= e.z1; ++z) {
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
    for (int x = e.x0; x <= e.x1; ++x)
      for (int z = e.z0; z <= e.z1; ++z) {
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
  detail::EngineAccess::DrainMovedTransforms(game_, [this](Transform& t) {
    scratch_.clear();
    t.gameObject().GetComponents(scratch_);
    for (Collider* c : scratch_)
      if (c->InPhysics() && !c->body_ && !c->physicsMoving_) Refresh(c->physicsSlot_);
  });
  ReindexMoved();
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
    b.collider->ComputeWorldShape(placement, b.shape);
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

// --- the step -------------------------------------------------------------------------

Physics::Pair Physics::MakePair(Collider* x, Collider* y) {
  if (x->serial_ > y->serial_) std::swap(x, y);
  return {static_cast<uint64_t>(x->serial_) << 32 | y->serial_, x, y};
}

uint32_t Physics::NextStamp() {
  if (++stamp_ == 0) {
    for (StaticHot& h : hot_) h.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

void Physics::MeetNear(const BodyEntry& a, uint32_t slot) {
  // A stale entry may have moved away; one that moved in is left to the sweep.
  const StaticEntry& e = statics_[slot];
  if (Refresh(static_cast<int>(slot)) && !a.shape.BoundsOverlap(e.shape)) return;
  if (ColliderShape::Overlap(a.shape, e.shape)) found_.push_back(MakePair(a.collider, e.collider));
}

void Physics::FindPairs() {
  found_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const BodyEntry& a = bodies_[i];
    const glm::vec3 lo = a.shape.boundsMin, hi = a.shape.boundsMax;
    const bool trigger = a.trigger;
    // No stamps here: a static collider met in two cells is found twice and deduplicated below.
    auto near = [&](const glm::vec3& min, const glm::vec3& max, uint32_t otherTrigger) {
      return (lo.x < max.x) & (min.x < hi.x) & (lo.z < max.z) & (min.z < hi.z) & (lo.y < max.y) &
             (min.y < hi.y) & (trigger | (otherTrigger != 0));
    };
    auto meet = [&](uint32_t slot) {
      const StaticHot& h = hot_[slot];
      if (near(h.boundsMin, h.boundsMax, h.trigger)) MeetNear(a, slot);
    };
    int x0, z0, x1, z1;
    CellRange(a.shape, x0, z0, x1, z1);
    double cells = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1);
    if (!Finite(a.shape.boundsMin) || !Finite(a.shape.boundsMax)) {
      // nothing meets it
    } else if (cells > static_cast<double>(statics_.size())) {
      for (size_t s = 0; s < statics_.size(); ++s) meet(static_cast<uint32_t>(s));
    } else {
      x0 = std::max(x0, minX_), z0 = std::max(z0, minZ_);
      x1 = std::min(x1, maxX_), z1 = std::min(z1, maxZ_);
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
          for (const CellEntry& c : Bucket(x, z))
            if (near(c.boundsMin, c.boundsMax, c.trigger)) MeetNear(a, c.slot);
      for (uint32_t slot : large_) meet(slot);
    }
    for (size_t j = i + 1; j < bodies_.size(); ++j) {
      const BodyEntry& b = bodies_[j];
      if (b.body == a.body || !(a.trigger || b.trigger)) continue;
      if (ColliderShape::Overlap(a.shape, b.shape))
        found_.push_back(MakePair(a.collider, b.collider));
    }
  }
  ReindexMoved();
  std::sort(found_.begin(), found_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               found_.end());
}

void Physics::Step() {
  if (stepping_) return;  // a handler cannot run a step inside a step
  RefreshMovedStatics();
  RefreshBodies();
  FindPairs();

  // Exits, then enters, then stays, each in pair order: one merge of the sorted lists per group.
  events_.resize(pairs_.size() + found_.size());
  size_t count = 0;
  for (Report kind : {Report::Exit, Report::Enter, Report::Stay}) {
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found_.size()) {
      if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
        if (kind == Report::Exit)
          events_[count++] = {kind, pairs_[i].key, pairs_[i].a, pairs_[i].b};
        ++i;
      } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
        if (kind == Report::Enter)
          events_[count++] = {kind, found_[j].key, found_[j].a, found_[j].b};
        ++j;
      } else {
        if (kind == Report::Stay)
          events_[count++] = {kind, found_[j].key, found_[j].a, found_[j].b};
        ++i, ++j;
      }
    }
  }
  events_.resize(count);
  pairs_.swap(found_);

  stepping_ = true;
  for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
    const Event& e = events_[cursor_];
    if (!e.a || !e.b) continue;
    Guard guard{e.a, e.b, 1};
    stepGuard_ = &guard;
    guards_.push_back(&guard);
    if (Notify(e.kind, guard, true)) {
      guard.side = 2;
      Notify(e.kind, guard, false);
    }
    guards_.pop_back();
    stepGuard_ = nullptr;
  }
  events_.clear();
  cursor_ = 0;
  stepping_ = false;
}

void Physics::DeliverExit(Collider* a, Collider* b, bool bothSides) {
  Guard guard{a, b, 1};
  guards_.push_back(&guard);
  if (Notify(Report::Exit, guard, true) && bothSides) {
    guard.side = 2;
    Notify(Report::Exit, guard, false);
  }
  guards_.pop_back();
}

bool Physics::Notify(Report kind, Guard& guard, bool firstSide) {
  Collider* self = firstSide ? guard.a : guard.b;
  Collider* other = firstSide ? guard.b : guard.a;
  GameObject& object = self->gameObject();
  // Index loop: a handler may add components. A handler that takes either collider out of the
  // physics (its object may be gone) ends the report.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    if (!object.ActiveInHierarchy()) break;
    Component* c = object.Components()[i].get();
    if (!c->IsActiveAndEnabled() || !detail::EngineAccess::HearsTriggers(*c)) continue;
    switch (kind) {
      case Report::Enter:
        c->OnTriggerEnter(*other);
        break;
      case Report::Stay:
        c->OnTriggerStay(*other);
        break;
      case Report::Exit:
        c->OnTriggerExit(*other);
        break;
    }
    if (!guard.a || !guard.b) return false;
  }
  return true;
}

void Physics::ExitAll(Collider& collider) {
  bool report = &collider.scene() == game_.ActiveScene();
  auto involves = [&collider](const Collider* a, const Collider* b) {
    return a == &collider || b == &collider;
  };
  // Pending reports of the step in delivery: enters never heard are dropped with their pairs,
  // stays are void, exits are sent now.
  if (stepping_)
    for (size_t k = cursor_ + 1; k < events_.size(); ++k) {
      Event& e = events_[k];
      if (!e.a || !involves(e.a, e.b) || e.kind != Report::Enter) continue;
      auto it = std::lower_bound(pairs_.begin(), pairs_.end(), e.key,
                                 [](const Pair& p, uint64_t key) { return p.key < key; });
      if (it != pairs_.end() && it->key == e.key) pairs_.erase(it);
      e.a = e.b = nullptr;
    }
  // One at a time from the live lists: a handler may take other colliders out meanwhile.
  for (;;) {
    Collider* a = nullptr;
    Collider* b = nullptr;
    for (size_t k = stepping_ ? cursor_ + 1 : events_.size(); k < events_.size() && !a; ++k) {
      Event& e = events_[k];
      if (!e.a || !involves(e.a, e.b)) continue;
      if (e.kind == Report::Exit) a = e.a, b = e.b;
      e.a = e.b = nullptr;
    }
    bool bothSides = true;
    for (size_t k = 0; k < pairs_.size() && !a; ++k)
      if (involves(pairs_[k].a, pairs_[k].b)) {
        a = pairs_[k].a, b = pairs_[k].b;
        // The enter of this pair is in delivery and its second side has not heard it.
        if (stepGuard_ && stepGuard_->side == 1 && events_[cursor_].kind == Report::Enter &&
            events_[cursor_].key == pairs_[k].key)
          bothSides = false;
        pairs_.erase(pairs_.begin() + static_cast<long>(k));
      }
    if (!a) return;
    if (report) DeliverExit(a, b, bothSides);
  }
}

// --- casts ----------------------------------------------------------------------------

bool Physics::Accept(const Collider& c, uint32_t layerMask, bool hitTriggers) const {
  if (!hitTriggers && c.IsTrigger()) return false;
  return (layerMask >> c.gameObject().Layer()) & 1u;
}

template <class Visit>
void Physics::ForCellsOnRay(const glm::vec3& origin, const glm::vec3& dir, const float& limit,
                            Visit&& visit) {
  if (maxX_ < minX_) return;
  const float lo[2] = {minX_ * kCellSize, minZ_ * kCellSize};
  const float hi[2] = {(maxX_ + 1) * kCellSize, (maxZ_ + 1) * kCellSize};
  const float o[2] = {origin.x, origin.z};
  const float d[2] = {dir.x, dir.z};
  float t0 = 0.0f, t1 = limit;
  for (int k = 0; k < 2; ++k) {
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
  int ix = CellOf(o[0] + d[0] * t0, kCellSize, minX_, maxX_);
  int iz = CellOf(o[1] + d[1] * t0, kCellSize, minZ_, maxZ_);
  int stepX = d[0] > 0.0f ? 1 : (d[0] < 0.0f ? -1 : 0);
  int stepZ = d[1] > 0.0f ? 1 : (d[1] < 0.0f ? -1 : 0);
  auto boundary = [](int cell, int step) { return (step > 0 ? cell + 1 : cell) * kCellSize; };
  float tMaxX = stepX ? (boundary(ix, stepX) - o[0]) / d[0] : kInf;
  float tMaxZ = stepZ ? (boundary(iz, stepZ) - o[1]) / d[1] : kInf;
  float tDeltaX = stepX ? kCellSize / std::abs(d[0]) : kInf;
  float tDeltaZ = stepZ ? kCellSize / std::abs(d[1]) : kInf;
  long guard = static_cast<long>(maxX_ - minX_) + (maxZ_ - minZ_) + 3;
  for (;;) {
    for (const CellEntry& c : Bucket(ix, iz)) visit(c.slot);
    if (!stepX && !stepZ) return;  // straight up or down: one column
    float tNext = std::min(tMaxX, tMaxZ);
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
bool Physics::NearestHit(float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit& hit,
                         Test&& test, VisitCells&& visitCells) {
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
    if (hot_[slot].stamp == stamp) return;
    hot_[slot].stamp = stamp;
    if (!Accept(*e.collider, layerMask, hitTriggers)) return;
    Refresh(static_cast<int>(slot));  // a stale entry is tested where it is now
    consider(e.collider, e.shape);
  };
  for (BodyEntry& b : bodies_)
    if (Accept(*b.collider, layerMask, hitTriggers)) consider(b.collider, b.shape);
  for (uint32_t slot : large_) meetStatic(slot);
  visitCells(meetStatic, best);
  ReindexMoved();
  return found;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || !Finite(origin) || !Finite(direction))
    return false;
  glm::vec3 dir = direction / len;
  auto test = [&](const ColliderShape& shape, float best, float& t, glm::vec3& p, glm::vec3& n) {
    if (!shape.Raycast(origin, dir, best, t, n)) return false;
    p = origin + dir * t;
    return true;
  };
  auto cells = [&](auto& meetStatic, const float& best) {
    ForCellsOnRay(origin, dir, best, meetStatic);
  };
  return NearestHit(maxDistance, layerMask, hitTriggers, hit, test, cells);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                      const glm::quat& orientation, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || !Finite(center) || !Finite(direction) ||
      !Finite(halfExtents))
    return false;
  glm::vec3 dir = direction / len;
  ColliderShape caster;
  caster.SetBox(center, glm::normalize(orientation), halfExtents);
  // Bounds of the whole sweep.
  glm::vec3 lo = caster.boundsMin, hi = caster.boundsMax;
  for (int k = 0; k < 3; ++k) {
    if (dir[k] == 0.0f) continue;
    float reach = dir[k] * maxDistance;
    (reach > 0.0f ? hi[k] : lo[k]) += reach;
  }
  auto test = [&](const ColliderShape& shape, float best, float& t, glm::vec3& p, glm::vec3& n) {
    return BoundsTouch(shape, lo, hi) && shape.BoxCast(caster, dir, best, t, p, n);
  };
  auto cells = [&](auto& meetStatic, const float&) {
    if (maxX_ < minX_) return;
    int x0 = CellOf(lo.x, kCellSize, minX_, maxX_), x1 = CellOf(hi.x, kCellSize, minX_, maxX_);
    int z0 = CellOf(lo.z, kCellSize, minZ_, maxZ_), z1 = CellOf(hi.z, kCellSize, minZ_, maxZ_);
    double count = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1);
    if (count > static_cast<double>(statics_.size())) {
      for (size_t s = 0; s < statics_.size(); ++s)
        if (!statics_[s].large) meetStatic(static_cast<uint32_t>(s));
    } else {
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
          for (const CellEntry& c : Bucket(x, z)) meetStatic(c.slot);
    }
  };
  return NearestHit(maxDistance, layerMask, hitTriggers, hit, test, cells);
}

}  // namespace hw
