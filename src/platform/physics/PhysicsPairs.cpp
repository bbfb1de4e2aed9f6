// The step: which pairs overlap, and the delivery of their reports.
#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/engine/Contain.h"
#include "platform/engine/EngineInternals.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"

namespace hw {

using physics_internal::ScopeExit;

// --- finding pairs --------------------------------------------------------------------

// Sorts by key: a radix sort over the key's bytes that differ between the pairs (serials are
// small, so most bytes are the same everywhere), a comparison sort for a short list. `spare`
// is working space; the result may be left in either vector's storage.
void PhysicsWorld::SortByKey(std::vector<Pair>& pairs, std::vector<Pair>& spare) {
  if (pairs.size() < 64) {
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
    return;
  }
  uint64_t differ = 0;
  for (const Pair& p : pairs) differ |= p.key ^ pairs[0].key;
  spare.resize(pairs.size());
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differ >> shift) & 0xffu) == 0) continue;
    size_t start[256] = {};
    for (const Pair& p : pairs) ++start[(p.key >> shift) & 0xffu];
    size_t sum = 0;
    for (size_t& s : start) sum += std::exchange(s, sum);
    for (const Pair& p : pairs) spare[start[(p.key >> shift) & 0xffu]++] = p;
    pairs.swap(spare);
  }
}

void PhysicsWorld::FindPairs() {
  found_.clear();
  // The search waits on memory: the first bucket of a body a few places ahead is fetched early.
  const size_t n = bodies_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) {
      const CellRange& r = bodies_[i + 8].cells;
      __builtin_prefetch(&Bucket(r.x0, r.z0));
    }
    if (i + 4 < n) {
      const CellRange& r = bodies_[i + 4].cells;
      __builtin_prefetch(Bucket(r.x0, r.z0).data());
    }
    BodyEntry& b = bodies_[i];
    if (!b.finite) continue;  // one that is not meets nothing
    const uint32_t self = static_cast<uint32_t>(i);
    if (b.still == 0) {  // moved since the last step: the usual search
      Meet(self);
      b.still = 1;
      continue;
    }
    if (b.still == 2 && partnerEpoch_[i] == staticEpoch_) {
      MeetAgain(self);
      continue;
    }
    const size_t first = found_.size();
    Meet(self);
    KeepPartners(self, first);
    b.still = 2;
  }
  SortByKey(found_, sorting_);
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               found_.end());
}

// --- the step -------------------------------------------------------------------------

void PhysicsWorld::Step() {
  if (stepping_) return;  // a handler cannot run a step inside a step
  RefreshMovedStatics();
  RefreshBodies();
  FindPairs();

  // Exits, then enters, then stays, each in pair order: one merge of the sorted lists per group.
  // A stay carries its pair's hearers over; an exit takes them.
  events_.resize(pairs_.size() + found_.size());
  size_t count = 0;
  for (Report kind : {Report::Exit, Report::Enter, Report::Stay}) {
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found_.size()) {
      if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
        const Pair& p = pairs_[i++];
        if (kind == Report::Exit) events_[count++] = {kind, p.key, p.a, p.b, p.heardA, p.heardB};
      } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
        const Pair& p = found_[j++];
        if (kind == Report::Enter) events_[count++] = {kind, p.key, p.a, p.b, 0, 0};
      } else {
        Pair& p = found_[j++];
        if (kind == Report::Stay) {
          p.heardA = pairs_[i].heardA;
          p.heardB = pairs_[i].heardB;
          events_[count++] = {kind, p.key, p.a, p.b, 0, 0};
        }
        ++i;
      }
    }
  }
  events_.resize(count);
  pairs_.swap(found_);

  stepping_ = true;
  ScopeExit done([this] {
    for (Event& e : events_) Void(e);  // left over only when the step was cut short
    events_.clear();
    cursor_ = 0;
    stepping_ = false;
  });
  for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
    Event& e = events_[cursor_];
    if (!e.a || !e.b) continue;
    Delivery d{e.kind, e.key, e.a, e.b, e.heardA, e.heardB};
    e.heardA = e.heardB = 0;
    Deliver(d);
  }
}

// --- delivery -------------------------------------------------------------------------

void PhysicsWorld::Deliver(Delivery& d) {
  deliveries_.push_back(&d);
  ScopeExit done([this, &d] {
    deliveries_.pop_back();
    Free(d.heardA);
    Free(d.heardB);
  });
  if (Notify(d, true)) Notify(d, false);
}

bool PhysicsWorld::Notify(Delivery& d, bool firstSide) {
  Collider* self = firstSide ? d.a : d.b;
  Collider* other = firstSide ? d.b : d.a;
  const uint32_t heard = firstSide ? d.heardA : d.heardB;
  GameObject& object = self->gameObject();
  // Index loop: a handler may add components. A handler that destroys either collider (its
  // object may be gone), or takes one out of the physics during an enter or a stay, ends the
  // report.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    if (!object.ActiveInHierarchy()) break;
    Component* c = object.Components()[i].get();
    if (!c->IsActiveAndEnabled() || !detail::EngineAccess::HearsTriggers(*c)) continue;
    switch (d.kind) {
      case Report::Enter:
        Remember(d.key, firstSide, *c);
        Contained(game_, c, "OnTriggerEnter", [c, other] { c->OnTriggerEnter(*other); });
        break;
      case Report::Stay:
        Contained(game_, c, "OnTriggerStay", [c, other] { c->OnTriggerStay(*other); });
        break;
      case Report::Exit:
        if (!Heard(heard, c)) continue;
        Contained(game_, c, "OnTriggerExit", [c, other] { c->OnTriggerExit(*other); });
        break;
    }
    if (!d.a || !d.b) return false;
  }
  return true;
}

void PhysicsWorld::Void(Event& e) {
  e.a = e.b = nullptr;
  Free(e.heardA);
  Free(e.heardB);
}

void PhysicsWorld::ExitAll(Collider& collider) {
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
      if (it != pairs_.end() && it->key == e.key) {
        Free(it->heardA);
        Free(it->heardB);
        pairs_.erase(it);
      }
      Void(e);
    }
  // One at a time from the live lists: a handler may take other colliders out meanwhile. The
  // enter in delivery may have reached some of its hearers: its pair's lists say which.
  for (;;) {
    Delivery d{Report::Exit, 0, nullptr, nullptr};
    for (size_t k = stepping_ ? cursor_ + 1 : events_.size(); k < events_.size() && !d.a; ++k) {
      Event& e = events_[k];
      if (!e.a || !involves(e.a, e.b)) continue;
      if (e.kind == Report::Exit) {
        d = {Report::Exit, e.key, e.a, e.b, e.heardA, e.heardB};
        e.heardA = e.heardB = 0;
      }
      Void(e);
    }
    for (size_t k = 0; k < pairs_.size() && !d.a; ++k) {
      Pair& p = pairs_[k];
      if (!involves(p.a, p.b)) continue;
      d = {Report::Exit, p.key, p.a, p.b, p.heardA, p.heardB};
      pairs_.erase(pairs_.begin() + static_cast<long>(k));
    }
    if (!d.a) return;
    if (report) {
      Deliver(d);
    } else {
      Free(d.heardA);
      Free(d.heardB);
    }
  }
}

// --- hearers --------------------------------------------------------------------------

void PhysicsWorld::Remember(uint64_t key, bool firstSide, Component& component) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const Pair& p, uint64_t k) { return p.key < k; });
  if (it == pairs_.end() || it->key != key) return;
  uint32_t& list = firstSide ? it->heardA : it->heardB;
  uint32_t node = freeHearers_;
  if (node != 0) {
    freeHearers_ = hearers_[node].next;
  } else {
    node = static_cast<uint32_t>(hearers_.size());
    hearers_.push_back({});
  }
  hearers_[node].component = &component;
  hearers_[node].next = list;
  list = node;
}

bool PhysicsWorld::Heard(uint32_t list, const Component* component) const {
  for (; list != 0; list = hearers_[list].next)
    if (hearers_[list].component.get() == component) return true;
  return false;
}

void PhysicsWorld::FreeList(uint32_t& list) {
  while (list != 0) {
    uint32_t next = hearers_[list].next;
    hearers_[list].component = nullptr;
    hearers_[list].next = freeHearers_;
    freeHearers_ = list;
    list = next;
  }
}

}  // namespace hw
