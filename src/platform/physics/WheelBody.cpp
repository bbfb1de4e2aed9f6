/*
 * Binds the wheel's four public numbers to their content names and holds no other behaviour.
 */
#include "platform/physics/WheelBody.h"

#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(WheelBody)

void WheelBody::Reflect(Fields& fields) {
  fields("radius", radius);
  fields("motorTorque", motorTorque);
  fields("brakeTorque", brakeTorque);
  fields("steerAngle", steerAngle);
}

}  // namespace hw
