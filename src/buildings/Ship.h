#pragma once
#include <glm/glm.hpp>

#include "buildings/Yard.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Sequence.h"
#include "truck/Triggers.h"

namespace hw {

class BuildingMaterial;

// One piece paid for: `amount` money written into Cash just after OnPaid is raised; the piece
// lands at `at` (the ship, world space) `landsIn` seconds later.
struct ShipPayment {
  glm::vec3 at{0.0f};
  int amount = 0;
  float landsIn = 0.0f;
};

// The ship buys any piece. While the truck stands in `loadingTrigger` the ship takes one piece
// of any kind off the truck per frame (the truck's first-loaded kind first) until the truck is
// empty or its last collider has left; an emptied truck takes up again at the next entry of one
// of its colliders. Each piece pays kPrice into Cash as it leaves the truck (a flight cut short by
// leaving the level is paid all the same) and flies kFlightDuration along an arc to the ship,
// where it is removed; several flights run at once. OnPaid is raised for each piece just before
// its money is written (the money badge's coins start from it).
class Ship : public Component {
  HW_COMPONENT(Ship)
 public:
  static constexpr int kPrice = 3;                // money per piece
  static constexpr float kFlightHeight = 100.0f;  // the arc's rise over the midpoint
  static constexpr float kFlightDuration = 0.5f;  // seconds

  void Reflect(Fields& fields) override;
  void Start() override;

  // the truck, from loadingTrigger (its argument is not used: the ship keeps the one it found)
  void OnCarriageEnter(CarriageData& truck);
  void OnCarriageExit(CarriageData& truck);
  bool IsLoading() const { return isLoading; }

  // every piece paid for, before Cash changes
  Event<const ShipPayment&> OnPaid;

  // sequences
  Sequence ShipUpdate();
  Sequence MoveMaterialAnimation(Ref<BuildingMaterial> piece, Ref<GameObject> target);

  // designer-set
  Ref<BuildingTrigger> loadingTrigger;

 private:
  Ref<CarriageData> carriage;  // the scene's truck, found at the first frame
  ZoneOccupancy zone;          // the truck's colliders in loadingTrigger
  bool isLoading = false;
};

}  // namespace hw
