#pragma once
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace hw {

// What a state machine's states look like on an interface element, applied after every frame's
// Update: `target` is hidden while `anim` is in one of `hiddenIn`; in `bounceIn` its scale
// swells to `bounceScale` and back over the state's first pass; in `slideIn` it slides in from
// `slideFrom` (canvas units from its placement) over the first `slideTime` of the state's pass
// and back out over the last. `target` must not be the state machine's own object when it is
// hidden, or the machine stops with it. Only what is asked for is written: a look without
// `slideIn` leaves the target's placement to its layout.
class AnimatorLook : public Component {
  HW_COMPONENT(AnimatorLook)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;

  // designer-set
  Ref<Animator> anim;  // the own object's when unset
  Ref<GameObject> target;
  std::vector<std::string> hiddenIn;
  std::string bounceIn;
  float bounceScale = 1.25f;
  std::string slideIn;
  glm::vec2 slideFrom{0.0f, 80.0f};
  float slideTime = 0.15f;  // fraction of the state's pass

 private:
  glm::vec2 home_{0.0f};
  glm::vec3 homeScale_{1.0f};
};

}  // namespace hw
