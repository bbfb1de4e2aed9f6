#pragma once
#include "platform/engine/ComponentType.h"

namespace hw {

// A wheel of a car that is driven by torques rather than placed by the game (the keyboard car):
// the record its controller writes every physics step. There is no tyre model: the physics
// reads none of it, applies no force and moves nothing, so the record is what the controller
// set, for the dump, the tests and whatever shows the wheel. Nothing is clamped; an angle is in
// degrees about the wheel's up axis, positive turning +z towards +x.
class WheelBody : public Component {
  HW_COMPONENT(WheelBody)
 public:
  // radius is designer-set; the three others are the controller's record (content may give
  // them a starting value, and a copy carries them)
  void Reflect(Fields& fields) override;  // radius, motorTorque, brakeTorque, steerAngle

  float radius = 0.5f;       // in the wheel object's local space
  float motorTorque = 0.0f;  // drive of this step: positive forwards, negative backwards
  float brakeTorque = 0.0f;  // braking of this step, 0: none
  float steerAngle = 0.0f;
};

}  // namespace hw
