#pragma once
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// On a falling tree: before its first frame the fall animation's float parameter "DropSpeed"
// follows the blade power (1, 1.5, 2 for powers 0, 1, 2; any other power leaves it as it is).
class TreeDropSpeedManager : public Component {
  HW_COMPONENT(TreeDropSpeedManager)
 public:
  static constexpr const char* kDropSpeed = "DropSpeed";

  void Reflect(Fields& fields) override;
  void Start() override;

  Ref<Animator> cutAnimator;
};

}  // namespace hw
