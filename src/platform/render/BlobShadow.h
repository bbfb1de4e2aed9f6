#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// A soft round shadow on the ground under its object (trucks, trees, pieces in flight): drawn
// at the object's x and z, at height `groundHeight`, `radius` units wide at full `opacity`.
class BlobShadow : public Component {
  HW_COMPONENT(BlobShadow)
 public:
  void Reflect(Fields& fields) override;

  float radius = 1.0f;
  float opacity = 0.35f;
  float groundHeight = 0.02f;
};

}  // namespace hw
