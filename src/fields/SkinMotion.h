#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace hw {

// The motion of a tree's falling or growing copy, driven by its state machine's first pass
// (so a state speed such as the fall's "DropSpeed" speeds it up): after every frame's Update,
// with k = the normalized time of `anim`'s state clamped to [0, 1] raised to `easing`, `target`
// is tilted about its local x axis by tiltFrom..tiltTo degrees (towards its forward) and scaled
// by scaleFrom..scaleTo times its placement when created.
class SkinMotion : public Component {
  HW_COMPONENT(SkinMotion)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;

  // designer-set
  Ref<Animator> anim;      // the own object's when unset
  Ref<GameObject> target;  // the own object when unset
  float tiltFrom = 0.0f;   // degrees
  float tiltTo = 0.0f;     // degrees
  glm::vec3 scaleFrom{1.0f};
  glm::vec3 scaleTo{1.0f};
  float easing = 1.0f;  // 2: starts slowly, like a fall; 0.5: starts fast, like a sprout

 private:
  glm::quat homeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 homeScale_{1.0f};
  float lastK_ = -1.0f;
};

}  // namespace hw
