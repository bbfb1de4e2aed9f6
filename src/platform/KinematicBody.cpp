/*
 * Passes each enable and disable on to the physics through the same BodyChanged call.
 */
#include "platform/KinematicBody.h"

#include "platform/Game.h"
#include "platform/Physics.h"

namespace hw {

HW_DEFINE_COMPONENT(KinematicBody)

void KinematicBody::OnEnable() {
  game().GetPhysics().BodyChanged(*this);
}

void KinematicBody::OnDisable() {
  game().GetPhysics().BodyChanged(*this);
}

}  // namespace hw
