#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/WheelBody.h"

namespace hw {

// A self-contained keyboard car (W, S, A, D) on four wheel bodies; nothing else in the game
// uses it. Every physics step: GetInput, Steer, Accelerate.
//
// Keys: W drives (vertical input 0.1, no brake), S reverses (-0.1) and wins over W; D steers
// right (0.1), A left (-0.1) and wins over D; with neither W nor S the brake force of the step
// is `breakForce`. Only the FourWD drivetrain applies that brake; FWD and RWD set no brake
// torque.
class CarController : public Component {
  HW_COMPONENT(CarController)
 public:
  enum class Drivetrain { FWD = 0, RWD = 1, FourWD = 2 };

  static constexpr float kKeyInput = 0.1f;

  void Reflect(Fields& fields) override;
  void FixedUpdate() override;

  // the physics step, in this order
  void GetInput();
  void Steer();
  void Accelerate();
  // wheel model poses: they do nothing
  void UpdateWheelPoses() {}
  void UpdateWheelPose(WheelBody* wheel, GameObject* model) {
    (void)wheel;
    (void)model;
  }

  // fields, in the order the game's design lists them
  float horizontalInput = 0.0f;
  float verticalInput = 0.0f;
  float steeringAngle = 0.0f;  // degrees
  Drivetrain drivetrain = Drivetrain::FWD;
  float maxSteeringAngle = 30.0f;
  float breakForce = 30.0f;
  float torque = 60.0f;
  Ref<WheelBody> frontRightWheel, frontLeftWheel, rearRightWheel,
      rearLeftWheel;  // missing: skipped
  Ref<GameObject> frontRightTransform, frontLeftTransform, rearRightTransfrom, rearLeftTransform;
  float bForce = 0.0f;  // the brake torque of the current step
};

}  // namespace hw
