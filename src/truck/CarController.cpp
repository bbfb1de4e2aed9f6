/*
 * Turns keys into wheel steering, motor torque and brake torque once per physics step. GetInput
 * has to run first, since Steer and Accelerate work from the input values and bForce it sets.
 * Those fields are overwritten in each step, so values given to them through Reflect do not last.
 */
#include "truck/CarController.h"

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(CarController)

void CarController::Reflect(Fields& fields) {
  fields("horizontalInput", horizontalInput);
  fields("verticalInput", verticalInput);
  fields("steeringAngle", steeringAngle);
  fields("drivetrain", drivetrain);
  fields("maxSteeringAngle", maxSteeringAngle);
  fields("breakForce", breakForce);
  fields("torque", torque);
  fields("frontRightWheel", frontRightWheel);
  fields("frontLeftWheel", frontLeftWheel);
  fields("rearRightWheel", rearRightWheel);
  fields("rearLeftWheel", rearLeftWheel);
  fields("frontRightTransform", frontRightTransform);
  fields("frontLeftTransform", frontLeftTransform);
  fields("rearRightTransfrom", rearRightTransfrom);
  fields("rearLeftTransform", rearLeftTransform);
  fields("bForce", bForce);
}

void CarController::FixedUpdate() {
  GetInput();
  Steer();
  Accelerate();
}

void CarController::GetInput() {
  const InputState& input = game().Input();
  verticalInput = 0.0f;
  // Braking is the starting assumption, and either drive key clears it. With W and S both down the
  // second test overwrites the first, leaving -0.1 and no brake.
  bForce = breakForce;
  if (input.KeyDown(Key::W)) {
    verticalInput = kKeyInput;
    bForce = 0.0f;
  }
  if (input.KeyDown(Key::S)) {
    verticalInput = -kKeyInput;
    bForce = 0.0f;
  }
  horizontalInput = 0.0f;
  if (input.KeyDown(Key::D)) horizontalInput = kKeyInput;
  if (input.KeyDown(Key::A)) horizontalInput = -kKeyInput;
}

void CarController::Steer() {
  // With the default limit of 30 a key gives 3 or -3 degrees, as the input is 0.1 and not 1.
  steeringAngle = maxSteeringAngle * horizontalInput;
  for (WheelBody* wheel : {frontLeftWheel.get(), frontRightWheel.get()})
    if (wheel) wheel->steerAngle = steeringAngle;
}

void CarController::Accelerate() {
  const float motor = verticalInput * torque;
  // Each test excludes the one drivetrain that leaves the axle undriven, so FourWD passes both.
  // With the default torque of 60, W gives each driven wheel 6.
  const bool front = drivetrain != Drivetrain::RWD;
  const bool rear = drivetrain != Drivetrain::FWD;
  const auto drive = [motor](WheelBody* wheel) {
    if (wheel) wheel->motorTorque = motor;
  };
  if (front) {
    drive(frontLeftWheel);
    drive(frontRightWheel);
  }
  if (rear) {
    drive(rearLeftWheel);
    drive(rearRightWheel);
  }
  // Written in every FourWD step, so the 0 set by a drive key releases the brake applied in an
  // earlier step.
  if (drivetrain == Drivetrain::FourWD)
    for (WheelBody* wheel :
         {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()})
      if (wheel) wheel->brakeTorque = bForce;
}

}  // namespace hw
