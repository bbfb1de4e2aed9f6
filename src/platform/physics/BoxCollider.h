#pragma once
#include "platform/physics/Collider.h"

namespace hw {

// An oriented box: `size` in the object's local space around the collider's `center`, turned and
// scaled with the object (lossy world scale: under a non-uniformly scaled, rotated parent the
// box stays a box aligned with the object's own axes).
class BoxCollider : public Collider {
  HW_COMPONENT(BoxCollider)
 public:
  void Reflect(Fields& fields) override;  // center, isTrigger, size

  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size);
  LocalShape Local() const override { return {ColliderShape::Kind::Box, Center(), size_}; }

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace hw
