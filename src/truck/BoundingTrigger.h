#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"

namespace hw {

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

}  // namespace hw
