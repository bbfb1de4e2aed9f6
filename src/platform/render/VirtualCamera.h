#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class GameObject;
class Scene;

// A camera placement that the CameraBrain of the main camera shows while this component's
// object is active. Of the live virtual cameras of a scene the one with the highest `priority`
// wins; among equals, the one activated last. With `follow` set the placement sits at the
// follow target's position plus `followOffset` (world axes); with `lookAt` set it faces the
// look-at target's position; otherwise its own Transform gives position and facing. The brain
// writes the resulting placement back into this object's Transform every frame.
class VirtualCamera : public Component {
  HW_COMPONENT(VirtualCamera)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // targets
  GameObject* Follow() const { return follow.get(); }
  void SetFollow(GameObject* target) { follow = target; }
  GameObject* LookAt() const { return lookAt.get(); }
  void SetLookAt(GameObject* target) { lookAt = target; }

  // selection
  // The live virtual camera of `scene` that takes the view, or null.
  static VirtualCamera* Live(const Scene& scene);

  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 50.0f;
  };
  // Places the object after its targets and returns the placement.
  Pose UpdatePose();

  Ref<GameObject> follow;
  Ref<GameObject> lookAt;
  glm::vec3 followOffset{0.0f, 20.0f, -14.0f};
  int priority = 10;
  float fieldOfView = 50.0f;
  float blendTime = -1.0f;  // seconds to blend in; below 0: the brain's default

 private:
  uint64_t activation_ = 0;
};

}  // namespace hw
