#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Scene;

// A view into the scene from its object's Transform: it looks along Forward with Up up and
// Right to the right of the picture (the world's handedness makes this a left-handed view).
// The main camera is the first active camera tagged "MainCamera", else the first active one.
// A CameraBrain on the same object moves it to follow the virtual cameras.
class Camera : public Component {
  HW_COMPONENT(Camera)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // finding
  static Camera* Main(const Scene& scene);

  // projection (aspect = width / height)
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // Screen pixels, (0, 0) bottom-left, z = distance in front of the camera (negative: behind).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::ivec2& screenSize) const;

  float fieldOfView = 50.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec4 backgroundColor{0.62f, 0.82f, 0.95f, 1.0f};
};

}  // namespace hw
