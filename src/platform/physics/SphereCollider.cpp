/*
 * Lists the radius after the base collider's own fields; SetRadius stores the new value before it
 * calls ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(SphereCollider)

void SphereCollider::Reflect(Fields& fields) {
  Collider::Reflect(fields);
  fields("radius", radius_);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

}  // namespace hw
