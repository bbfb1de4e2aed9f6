#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// A ribbon left behind its object (tyre marks): while `emitting`, every frame after Update
// (LateUpdate) it keeps the object's position once it has moved `minVertexDistance` from the
// last kept one; points older than `time` seconds of game time fall away whether emitting or
// not. The front end draws the points as a flat band `width` wide on the ground (or facing
// the camera without `flat`), fading with age.
class TrailRenderer : public Component {
  HW_COMPONENT(TrailRenderer)
 public:
  void Reflect(Fields& fields) override;
  void LateUpdate() override;

  bool Emitting() const { return emitting; }
  void SetEmitting(bool on) { emitting = on; }
  void Clear() { points_.clear(); }

  struct Point {
    glm::vec3 position{0.0f};
    float time = 0.0f;  // game time it was kept
  };
  const std::vector<Point>& Points() const { return points_; }

  bool emitting = true;
  float time = 0.6f;
  float width = 0.25f;
  float minVertexDistance = 0.2f;
  glm::vec4 color{0.25f, 0.2f, 0.15f, 0.5f};
  bool flat = true;

 private:
  std::vector<Point> points_;
};

}  // namespace hw
