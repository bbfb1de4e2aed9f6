#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "truck/CarriageCache.h"

namespace hw {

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

}  // namespace hw
