#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

// The physics' machinery behind Physics.h, shared by its source files; not for use outside
// physics/.

namespace hw::physics_internal {

inline bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Runs `f` when the scope ends, however it ends: the engine's own state is put back even when
// an exception leaves the scope.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { f_(); }

 private:
  F f_;
};

}  // namespace hw::physics_internal

namespace hw {

class Game;
class Transform;

// What Physics does, behind its contract (Physics.h has the rules of pairs and reports).
//
// Index. One uniform grid over x and z (hashed cells) holds the static colliders and the
// triggers of bodies; colliders spanning very many cells are kept in short lists tested
// against everything. Static colliders are indexed once and watch their Transform: when one
// moves (or an ancestor does, or it is moved under a body), the Game queues it and the next
// step or cast re-indexes it, so the cost follows what moved, not the size of the world. Body
// colliders are re-read in every step after they moved, and a body trigger is re-indexed only
// when it crosses a cell edge; every body collider searches the cells under it, so a step
// costs what the bodies touch, never the number of pairs of bodies. A body collider that stands
// still meets the statics of its last search again without testing them, for as long as no
// static collider is added, moved, reshaped or removed. One that moves keeps the few statics
// its centre was last found deep inside (a zone it drives in): it meets them again without the
// narrow test while its centre stays within the depth it had (ColliderShape::CentreDepth), for
// as long as the static world has not changed. Membership changes take effect at once;
// removing a collider swaps the last one into its slot. Casts test every body collider in turn
// and the static world through the grid.
//
// The grid is in PhysicsIndex.cpp, the step and its reports in PhysicsPairs.cpp, the casts in
// PhysicsCasts.cpp, membership in Physics.cpp.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Game& game);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  // Physics' operations, as Physics.h states them
  void Step();
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               uint32_t layerMask, RaycastHit& hit, bool hitTriggers);
  bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
               const glm::vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
               bool hitTriggers);
  size_t StaticColliderCount() const { return statics_.size(); }
  size_t BodyColliderCount() const { return bodies_.size(); }
  size_t OverlapCount() const { return pairs_.size(); }
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Forget(Collider& collider);
  void ShapeChanged(Collider& collider);
  void BodyChanged(KinematicBody& body);

 private:
  static constexpr float kCellSize = 4.0f;
  static constexpr int kMaxCellsPerCollider = 256;  // larger ones are tested against everything

  struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    int64_t Count() const { return (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1); }
    template <class F>
    void ForEach(F&& f) const {
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) f(x, z);
    }
    bool operator==(const CellRange&) const = default;
  };
  struct StaticEntry {
    Collider* collider;
    const Transform* transform;
    uint32_t version;
    bool large;
    bool moved;       // in moved_: re-read, to be re-indexed
    CellRange cells;  // indexed cells
    ColliderShape shape;
  };
  // What a search reads of every static collider it meets, packed apart from the rest.
  struct StaticHot {
    glm::vec3 boundsMin;
    uint32_t stamp;  // last search that met it
    glm::vec3 boundsMax;
    uint32_t trigger;
  };
  // A collider in a grid cell. A static one carries the bounds it was indexed with, so that a
  // search reads a cell's candidates in one sweep of memory; a body trigger's bounds are read
  // from bodyHot_, so that it is re-indexed only when it crosses a cell edge.
  static constexpr uint32_t kTrigger = 1, kBody = 2, kAligned = 4;  // kAligned: a world-aligned box
  struct CellEntry {
    glm::vec3 boundsMin;
    uint32_t slot;  // in statics_, or in bodies_ for kBody
    glm::vec3 boundsMax;
    uint32_t flags;
  };
  enum class BodyIndex : uint8_t { None, Grid, Large };  // where a body trigger is indexed
  // A body collider, with what a step reads of it every time it moved.
  struct BodyEntry {
    Collider* collider;
    KinematicBody* body;
    const Transform* transform;
    const Transform* bodyTransform;
    LocalShape local;
    uint32_t version;
    bool trigger;
    bool finite;  // its bounds: one that is not finite meets nothing
    BodyIndex index;
    // 0: moved or reshaped since the last step; 1: searched since; 2: partners_ kept since
    uint8_t still;
    CellRange cells;    // under its bounds: searched every step
    CellRange indexed;  // holding it (BodyIndex::Grid)
    ColliderShape shape;
  };

  // A static that a body collider's centre was found deep inside (a collider drives in a few
  // zones at once; a fifth takes the place of the oldest).
  struct Inside {
    uint32_t slot;   // static slot
    float depth;     // ColliderShape::CentreDepth then
    float sizes;     // the body collider's half sizes, summed
    glm::vec3 from;  // the body collider's centre then
  };
  static constexpr int kInsides = 4;
  struct Insides {
    uint32_t epoch = 0;  // staticEpoch_ when the entries were made
    uint32_t count = 0, next = 0;
    Inside at[kInsides];
  };

  // What a search reads of a body trigger it meets in a cell.
  struct BodyHot {
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    const KinematicBody* body;
  };
  struct Pair {
    uint64_t key;  // earlier serial in the high half
    Collider* a;   // the earlier registered collider
    Collider* b;
    uint32_t heardA, heardB;  // hearer lists of the enter on a's and b's object (0: none)
  };
  enum class Report : uint8_t { Enter, Stay, Exit };
  struct Event {
    Report kind;
    uint64_t key;
    Collider* a;
    Collider* b;
    uint32_t heardA, heardB;  // an exit's hearer lists, owned by the event
  };
  // A report in delivery. A collider is cleared when it is destroyed, or, for an enter or a
  // stay, when it leaves the physics; the delivery ends then. An exit owns its hearer lists.
  struct Delivery {
    Report kind;
    uint64_t key;
    Collider* a;
    Collider* b;
    uint32_t heardA = 0, heardB = 0;
  };
  // A component that heard the enter of a pair, in a list of the hearers pool.
  struct Hearer {
    Ref<Component> component;
    uint32_t next;
  };

  // membership
  KinematicBody* FindBody(const Collider& collider) const;
  void Assign(Collider& collider, KinematicBody* body);
  void AddStatic(Collider& collider);
  void RemoveStatic(int slot);
  void AddBody(Collider& collider, KinematicBody* body);
  void RemoveBody(int slot);

  // static index
  static CellRange CellsOf(const ColliderShape& shape);
  static uint32_t StaticFlags(const StaticEntry& e);
  void Index(int slot);
  void Unindex(int slot);
  void Rehash(size_t bucketCount);
  std::vector<CellEntry>& Bucket(int x, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
    return buckets_[(h ^ h >> 15) & (buckets_.size() - 1)];  // a power of two
  }
  bool Refresh(int slot);  // re-reads a static collider whose placement changed
  void ReindexMoved();
  void SyncHot(int slot);
  void RefreshMovedStatics();  // the watched transforms that moved since the last look

  // body triggers in the grid
  void ShapeRead(int slot);  // after its shape was computed
  void IndexBody(int slot);
  void UnindexBody(int slot);
  void RenumberBody(int from, int to);  // its entries follow it to another slot
  void Added(const CellRange& cells);   // entries were added there: grows the grid
  void RefreshBodies();

  // pairs and reports
  uint32_t NextStamp();
  static Pair MakePair(Collider* x, Collider* y) {
    if (x->serial_ > y->serial_) std::swap(x, y);
    return {static_cast<uint64_t>(x->serial_) << 32 | y->serial_, x, y, 0, 0};
  }
  void FindPairs();
  static void SortByKey(std::vector<Pair>& pairs, std::vector<Pair>& spare);
  void Meet(uint32_t self);  // the grid's colliders near a body collider
  // A body collider that has not moved, in a static world that has not changed, meets the
  // statics of its last search again (its partners, kept once it stood still for a step).
  void MeetAgain(uint32_t self);
  void MeetBodies(const BodyEntry& a, uint32_t self);  // the body triggers near it only
  void KeepPartners(uint32_t self, size_t first);      // its pairs in found_ from `first` on
  void MeetNear(const BodyEntry& a, uint32_t slot, Insides& in);
  bool StillInside(const BodyEntry& a, const Insides& in, uint32_t slot) const;
  void RememberInside(const BodyEntry& a, Insides& in, uint32_t slot);
  void MeetBody(const BodyEntry& a, uint32_t self, uint32_t slot);
  void Deliver(Delivery& delivery);
  bool Notify(Delivery& delivery, bool firstSide);
  void ExitAll(Collider& collider);
  void Void(Event& event);  // drops a pending report

  // hearers
  void Remember(uint64_t key, bool firstSide, Component& component);
  bool Heard(uint32_t list, const Component* component) const;
  void Free(uint32_t& list) {
    if (list) FreeList(list);
  }
  void FreeList(uint32_t& list);

  // casts
  template <class Visit>
  void ForCellsOnRay(const glm::vec3& origin, const glm::vec3& dir, const float& limit,
                     Visit&& visit);
  bool Accept(const Collider& c, uint32_t layerMask, bool hitTriggers) const;
  // The nearest collider `test` hits among the bodies, the large statics and the statics of the
  // cells `visitCells` walks (it may read the shrinking best distance).
  template <class Test, class VisitCells>
  bool NearestHit(float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit& hit,
                  Test&& test, VisitCells&& visitCells);

  Game& game_;

  std::vector<StaticEntry> statics_;
  std::vector<StaticHot> hot_;                   // by static slot
  std::vector<uint32_t> large_;                  // static slots too large for the grid
  std::vector<std::vector<CellEntry>> buckets_;  // hashed cells
  size_t bucketEntries_ = 0;
  int minX_ = 0, minZ_ = 0, maxX_ = -1, maxZ_ = -1;  // cells that held anything (grow only)
  uint32_t stamp_ = 0;
  uint32_t staticEpoch_ = 0;        // grows whenever a static collider is added, moved or removed
  std::vector<Collider*> scratch_;  // the colliders of one moved object
  std::vector<Collider*> moved_;    // static colliders re-read since they moved
  uint32_t nextSerial_ = 1;

  std::vector<BodyEntry> bodies_;
  std::vector<BodyHot> bodyHot_;  // by body slot
  // By body slot: the static colliders it met in the first step it stood still, met again while
  // it stands still and the static world has not changed since (partnerEpoch_); bodies are
  // searched every step.
  std::vector<uint32_t> partnerEpoch_;  // staticEpoch_ when the list was made
  std::vector<std::vector<Collider*>> partners_;
  std::vector<Insides> insides_;       // by body slot
  std::vector<uint32_t> largeBodies_;  // body triggers too large for the grid
  size_t indexedBodies_ = 0;           // body triggers in the grid or the large list

  std::vector<Pair> pairs_;  // overlapping now, by key
  std::vector<Pair> found_;
  std::vector<Pair> sorting_;  // working space of the sort of found_
  std::vector<Event> events_;
  size_t cursor_ = 0;  // next event to deliver
  bool stepping_ = false;
  std::vector<Delivery*> deliveries_;  // nested deliveries, innermost last
  std::vector<Hearer> hearers_;        // [0] unused: index 0 ends a list
  uint32_t freeHearers_ = 0;
};

}  // namespace hw
