#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"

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

void SphereCollider::ComputeWorldShape(const ColliderPlacement& p, ColliderShape& out) const {
  glm::vec3 center = p.Point(Center());
  glm::vec3 s = glm::abs(p.scale);
  out.SetSphere(center, std::abs(radius_) * std::max({s.x, s.y, s.z}));
}

}  // namespace hw
