#pragma once
#include "platform/animation/AnimationPlayer.h"
#include "truck/TruckBlade.h"

namespace hw {

// The blade for trees, in use from the start. Tree surroundings entering its volume bring it
// up at full spin with its motion at kFastMotion; leaving them slows it to a fifth
// (kSlowFactor) and the motion back to 1, still shown; rock surroundings hide it.
class WoodBlade : public TruckBlade {
  HW_COMPONENT(WoodBlade)
 public:
  static constexpr float kSlowFactor = 0.2f;
  static constexpr float kFastMotion = 1.5f;

  void Reflect(Fields& fields) override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Rotate() override;

  Ref<AnimationPlayer> bladeMovementAniamtion;  // the blade's motion
  bool slowRotate = true;                       // spin at kSlowFactor
};

}  // namespace hw
