/*
 * Passes each trigger callback straight on to the matching event with the collider itself; it
 * keeps no state, so enters and exits are not paired here.
 */
#include "truck/BoundingTrigger.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace hw {

HW_DEFINE_COMPONENT(BoundingTrigger)

void BoundingTrigger::OnTriggerEnter(Collider& other) {
  if (!OnCarriageEnter.Empty()) OnCarriageEnter.Invoke(other);
}
void BoundingTrigger::OnTriggerStay(Collider& other) {
  if (!OnCarriageStay.Empty()) OnCarriageStay.Invoke(other);
}
void BoundingTrigger::OnTriggerExit(Collider& other) {
  if (!OnCarriageExit.Empty()) OnCarriageExit.Invoke(other);
}

}  // namespace hw
