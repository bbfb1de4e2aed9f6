/*
 * Switches the blade by the layer of whatever enters its volume, changing IsActive and the
 * renderers together; other layers leave both alone. Spin gets speed times frame time, independent
 * of frame rate.
 */
#include "truck/RocksBlade.h"

#include "platform/engine/Game.h"
#include "platform/physics/Collider.h"

namespace hw {

HW_DEFINE_COMPONENT(RocksBlade)

void RocksBlade::Awake() {
  IsActive = false;
  IsRotating = true;
  SetRenderersEnabled(false);
}

void RocksBlade::OnTriggerEnter(Collider& other) {
  const int layer = other.gameObject().Layer();
  if (layer == kRockLayer) {
    IsActive = true;
    SetRenderersEnabled(true);
  } else if (layer == kTreeLayer) {
    SetRenderersEnabled(false);
    IsActive = false;
  }
}

void RocksBlade::Rotate() {
  Spin(rotateSpeed * game().DeltaTime());
}

}  // namespace hw
