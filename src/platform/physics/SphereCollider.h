#pragma once
#include "platform/physics/Collider.h"

namespace hw {

// A sphere of `radius` around the collider's `center`; the radius grows with the largest axis
// of the object's world scale.
class SphereCollider : public Collider {
  HW_COMPONENT(SphereCollider)
 public:
  void Reflect(Fields& fields) override;  // center, isTrigger, radius

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  LocalShape Local() const override {
    return {ColliderShape::Kind::Sphere, Center(), glm::vec3(radius_)};
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace hw
