/*
 * Tells the physics whenever a body is switched on or off, so that colliders are re-assigned at
 * once.
 */
#include "platform/physics/KinematicBody.h"

#include "platform/engine/Game.h"
#include "platform/physics/Physics.h"

namespace hw {

HW_DEFINE_COMPONENT(KinematicBody)

void KinematicBody::OnEnable() {
  game().GetPhysics().BodyChanged(*this);
}

void KinematicBody::OnDisable() {
  game().GetPhysics().BodyChanged(*this);
}

}  // namespace hw
