#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "truck/CarriageCache.h"

namespace hw {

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

}  // namespace hw
