#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "truck/BoundingTrigger.h"
#include "truck/CarriageData.h"

namespace hw {

class Collider;

// A jungle or rock area: the trigger volume `boundingTrigger` tells whether the truck is inside,
// and the area's sources regrow only while it is outside (`CanGrow`).
//
// The handlers subscribe when the area is created. Every report of the volume (once per truck
// collider: enter, each physics step's stay, exit) sets CanGrow (false on enter and stay, true
// on exit) and calls the truck's matching OnJungle* hook. The truck is remembered from the
// first report whose collider has a CarriageData on its object or a parent, and never changes
// after; a report that comes before any truck was remembered and whose collider carries none
// is ignored and leaves CanGrow as it is. So when one of several truck colliders leaves while
// another stays inside, CanGrow is true until the next stay report of the one inside.
class ResourcesAreaData : public Component {
  HW_COMPONENT(ResourcesAreaData)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;

  bool CanGrow() const { return canGrow; }

  // designer-set, in the order the game's design lists them
  Ref<BoundingTrigger> boundingTrigger;
  Ref<GameObject> tutorialArrowPos;  // where a tutorial's arrow points at the area
  Ref<CarriageData> carriage;        // remembered from the first report
  bool choosedForTutorial = false;   // the jungle the tree-mining tutorial points at

 private:
  // The remembered truck, found on `other` when none is remembered yet; null: ignore the report.
  CarriageData* Remember(Collider& other);
  void OnEnter(Collider& other);
  void OnStay(Collider& other);
  void OnExit(Collider& other);

  bool canGrow = true;
};

// An area of trees.
class JungleData : public ResourcesAreaData {
  HW_COMPONENT(JungleData)
};

// An area of rocks.
class RocksAreaData : public ResourcesAreaData {
  HW_COMPONENT(RocksAreaData)
};

// Markers content may name; no fields, no behaviour.
class JungleGenerator : public Component {
  HW_COMPONENT(JungleGenerator)
};
class RocksGenerator : public Component {
  HW_COMPONENT(RocksGenerator)
};

}  // namespace hw
