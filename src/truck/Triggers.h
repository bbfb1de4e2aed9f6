#pragma once
// The truck's trigger volumes and what they meet: the carriage's report cache, the volumes
// that tell buildings, skins, areas and obstacles the truck is there (CarriageTrigger,
// BuildingTrigger, SkinTrigger, BoundingTrigger, ObstacleTrigger), the obstacle manager and the
// trigger manager that hands reports on.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Game.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/physics/Collider.h"
#include "truck/Cargo.h"

namespace hw {

// The truck found for each collider a trigger volume has heard: the first CarriageData on the
// collider's object or an ancestor. A collider with no truck above it is not kept; a collider
// that is destroyed leaves the cache, so a new collider in its place is looked up afresh.
class CarriageCache {
 public:
  CarriageData* Find(Collider& collider);
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<Collider> collider;
    Ref<CarriageData> carriage;
  };
  std::vector<Entry> entries_;
};

namespace detail {
// The truck's colliders a volume has reported entering and not yet leaving. It keeps the enters
// and exits of each collider paired for subscribers that count them: an exit goes out only for a
// collider reported in, an enter only for one that is not in already, and a volume switched off
// (the physics then tells it nothing of the colliders inside, and gives fresh enters when it is
// on again) reports every collider inside out at once. Nothing is reported while the volume's
// scene is torn down.
class CarriageInside {
 public:
  bool Add(Collider& collider);     // false: in already
  bool Remove(Collider& collider);  // false: not in
  void Leave(Component& volume, CarriageCache& carriages, Event<CarriageData&>& exit);
  size_t Count() const { return inside_.size(); }

 private:
  std::vector<Ref<Collider>> inside_;  // a destroyed collider's exit comes before its Ref dies
};
}  // namespace detail

// A trigger volume that reports the truck: every collider of the truck that enters, stays in
// (once per physics step) or leaves the volume beside it is reported on its own, as the truck
// it belongs to, to the subscribers in subscription order. A truck whose body and trailers
// carry colliders of their own is reported once per collider. Reports of colliders without a
// truck above them, and reports nobody subscribed to, are dropped. Each collider's enter and
// exit come in pairs (detail::CarriageInside): switching the volume off reports the colliders
// inside as leaving; one inside when it is switched on again is reported at its next entry.
class CarriageTrigger : public Component {
  HW_COMPONENT(CarriageTrigger)
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;

  // The truck `collider` belongs to, remembered per collider; false without one.
  bool GetCarriageData(Collider& collider, CarriageData*& carriage);
  size_t CollidersInside() const { return inside.Count(); }

  Event<CarriageData&> OnCarriageEnter;
  Event<CarriageData&> OnCarriageStay;
  Event<CarriageData&> OnCarriageExit;
  CarriageCache carriages;

 private:
  detail::CarriageInside inside;
};

// The same for buildings, without the stay reports.
class BuildingTrigger : public Component {
  HW_COMPONENT(BuildingTrigger)
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;
  size_t CollidersInside() const { return inside.Count(); }

  Event<CarriageData&> OnCarriageEnter;
  Event<CarriageData&> OnCarriageExit;
  CarriageCache carriages;

 private:
  detail::CarriageInside inside;
};

// The trigger volume around a tree or a rock: it reports the truck like a CarriageTrigger, but
// only for the collider tagged kBladeTag (the truck's blade body), so only the blade starts a
// cut. A hidden trigger reports nothing.
class SkinTrigger : public Component {
  HW_COMPONENT(SkinTrigger)
 public:
  static inline const std::string kBladeTag = "CarriageBladeBody";

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The truck whose blade `collider` is; false for any other collider.
  bool GetCarriageData(Collider& collider, CarriageData*& carriage);
  // Shows or hides the trigger's own object (a cut tree switches its trigger off).
  void SetActive(bool active);

  Event<CarriageData&> OnCarriageEnter;
  Event<CarriageData&> OnCarriageStay;
  Event<CarriageData&> OnCarriageExit;
  CarriageCache carriages;

 private:
  void Report(Collider& other, Event<CarriageData&>& event);
};

// Marks a skin trigger as a tree's.
class TreeSkinTrigger : public SkinTrigger {
  HW_COMPONENT(TreeSkinTrigger)
};

// Marks a skin trigger as a rock's.
class RockSkinTrigger : public SkinTrigger {
  HW_COMPONENT(RockSkinTrigger)
};

class Collider;

// Reports every collider that enters, stays in or leaves the volume beside it, unfiltered, to
// the subscribers (resource areas).
class BoundingTrigger : public Component {
  HW_COMPONENT(BoundingTrigger)
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  Event<Collider&> OnCarriageEnter;
  Event<Collider&> OnCarriageStay;
  Event<Collider&> OnCarriageExit;
};

// Stops the truck in front of obstacles, one per level scene, published as `Instance`.
//
// An obstacle trigger's enter report blocks the truck at once (IsObstacle, so its speed is 0).
// From then on, every frame, the look-ahead ray (kRayLength units from the truck's position
// along its heading, against `layerMask`) keeps it blocked while it hits and releases it at the
// first frame it misses; a stay report blocks it again while the ray hits. The heading is the
// truck's forwardVec, or its body's facing while no drag has set one. Each change writes
// "Colliding......." or "Not Colliding......." to the log. Reports arriving while the scene has
// no truck are ignored.
class ObstaclesManager : public Component {
  HW_COMPONENT(ObstaclesManager)
 public:
  static constexpr float kRayLength = 20.0f;
  static constexpr const char* kBlockedLine = "Colliding.......";
  static constexpr const char* kReleasedLine = "Not Colliding.......";

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // class-level
  static ObstaclesManager* Instance() { return Game::CurrentManager<ObstaclesManager>(); }

  // the obstacle triggers' reports
  void OnObstacleEnter(Collider& other);
  void OnObstacleStay(Collider& other);

  // The look-ahead ray hits an obstacle.
  bool ObstacleAhead() const;
  bool Colliding() const { return colliding; }

  int layerMask = 0;           // the obstacles' layers (bit n = layer n)
  Ref<CarriageData> carriage;  // the scene's truck when unset

 private:
  void Block();
  bool colliding = false;
};

// An obstacle's volume: forwards the enter and stay reports of any collider to the scene's
// ObstaclesManager (taken at Start); without one the reports are ignored.
class ObstacleTrigger : public Component {
  HW_COMPONENT(ObstacleTrigger)
 public:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  Ref<ObstaclesManager> obstacleManager;
};

// Runs designer-wired handlers when a collider on one of the `layerMask` layers (bit n =
// layer n) enters or leaves the volume beside it; stays do nothing.
class TriggerManager : public Component {
  HW_COMPONENT(TriggerManager)
 public:
  void Reflect(Fields& fields) override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  std::vector<HandlerRef> enterEvent;  // called in order, without an argument
  std::vector<HandlerRef> exitEvent;
  int layerMask = 0;
};

}  // namespace hw
