/*
 * Switches the wood blade's state by the layer of the collider it meets. A tree shows the blade
 * and brings it to full speed, leaving the tree slows it, and a rock hides it and makes it
 * inactive.
 */
#include "truck/WoodBlade.h"

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/physics/Collider.h"

namespace hw {

HW_DEFINE_COMPONENT(WoodBlade)

void WoodBlade::Reflect(Fields& fields) {
  TruckBlade::Reflect(fields);
  fields("bladeMovementAniamtion", bladeMovementAniamtion);
  fields("slowRotate", slowRotate);
}

void WoodBlade::Awake() {
  IsActive = true;
  IsRotating = true;
}

void WoodBlade::OnTriggerEnter(Collider& other) {
  const int layer = other.gameObject().Layer();
  if (layer == kTreeLayer) {
    slowRotate = false;
    if (AnimationPlayer* motion = bladeMovementAniamtion) motion->SetSpeed(kFastMotion);
    SetRenderersEnabled(true);
    IsActive = true;
  } else if (layer == kRockLayer) {
    SetRenderersEnabled(false);
    IsActive = false;
  }
}

void WoodBlade::OnTriggerExit(Collider& other) {
  // Leaving a rock changes nothing, so the blade stays hidden until it next enters a tree.
  if (other.gameObject().Layer() != kTreeLayer) return;
  if (AnimationPlayer* motion = bladeMovementAniamtion) motion->SetSpeed(1.0f);
  slowRotate = true;
}

void WoodBlade::Rotate() {
  // Scaling by frame time keeps the spin rate independent of the frame rate; kSlowFactor applies
  // only while slowRotate is set.
  Spin(rotateSpeed * game().DeltaTime() * (slowRotate ? kSlowFactor : 1.0f));
}

}  // namespace hw
