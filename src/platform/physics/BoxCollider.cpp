#include "platform/physics/BoxCollider.h"

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::Reflect(Fields& fields) {
  Collider::Reflect(fields);
  fields("size", size_);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::ComputeWorldShape(const ColliderPlacement& p, ColliderShape& out) const {
  glm::vec3 center = p.Point(Center());
  out.SetBox(center, p.rotation, size_ * 0.5f * p.scale);
}

}  // namespace hw
