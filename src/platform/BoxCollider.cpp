/*
 * A box-shaped collider: a new size is announced through ShapeChanged, and the world box is worked
 * out from the transform when asked for.
 */
#include "platform/BoxCollider.h"

#include "platform/GameObject.h"
#include "platform/Reflect.h"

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

void BoxCollider::ComputeWorldShape(ColliderShape& out) const {
  const Transform& t = transform();
  glm::vec3 center(t.LocalToWorld() * glm::vec4(Center(), 1.0f));
  // SetBox is given half extents: a size of 2 at scale 3 gives 3.
  out.SetBox(center, t.Rotation(), size_ * 0.5f * t.LossyScale());
}

}  // namespace hw
