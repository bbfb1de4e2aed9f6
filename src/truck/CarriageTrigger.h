#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "truck/CarriageCache.h"

namespace hw {

// A trigger volume that reports the truck: every collider of the truck that enters, stays in
// (once per physics step) or leaves the volume beside it is reported on its own, as the truck
// it belongs to, to the subscribers in subscription order. A truck whose body and trailers
// carry colliders of their own is reported once per collider. Reports of colliders without a
// truck above them, and reports nobody subscribed to, are dropped.
class CarriageTrigger : public Component {
  HW_COMPONENT(CarriageTrigger)
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The truck `collider` belongs to, remembered per collider; false without one.
  bool GetCarriageData(Collider& collider, CarriageData*& carriage);

  Event<CarriageData&> OnCarriageEnter;
  Event<CarriageData&> OnCarriageStay;
  Event<CarriageData&> OnCarriageExit;
  CarriageCache carriages;
};

// The same for buildings, without the stay reports.
class BuildingTrigger : public Component {
  HW_COMPONENT(BuildingTrigger)
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  Event<CarriageData&> OnCarriageEnter;
  Event<CarriageData&> OnCarriageExit;
  CarriageCache carriages;
};

}  // namespace hw
