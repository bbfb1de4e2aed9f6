/*
 * Reflects a box's size after the base fields and reports resizes through the base class.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::Reflect(Fields& fields) {
  Collider::Reflect(fields);
  fields("size", size_);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  // Comes after the store, so physics can read the new size.
  ShapeChanged();
}

}  // namespace hw
