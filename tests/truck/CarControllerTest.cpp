/*
 * Sets keys, runs a single physics step and reads what the car has passed on to its wheels:
 * steering angle, motor torque and brake torque. AddCar wires four wheels; the last test leaves
 * them out. Each case builds its own Game, so no key or axis value carries over from the case
 * before.
 */
#include <gtest/gtest.h>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "truck/Movement.h"

namespace hw {
namespace {

// A car with its four wheel bodies.
CarController* AddCar(Scene& s) {
  GameObject& o = s.CreateObject("Car");
  auto* car = o.AddComponent<CarController>();
  // Pointers to the car's own reference fields, so the loop below fills the fields themselves.
  Ref<WheelBody>* wheels[] = {&car->frontRightWheel, &car->frontLeftWheel, &car->rearRightWheel,
                              &car->rearLeftWheel};
  for (Ref<WheelBody>* wheel : wheels)
    *wheel = s.CreateObject("Wheel", &o.transform()).AddComponent<WheelBody>();
  return car;
}

TEST(CarController, LaterKeysWinAndTheBrakeHoldsWithoutThrottle) {
  struct Case {
    std::vector<Key> keys;
    float vertical, horizontal, brake;
  };
  // One step moves an axis by 0.1. With W and S together the result is -0.1, so S overrides W, and
  // A overrides D in the same way. Steering alone is no throttle, so the brake force stays at 30.
  const Case cases[] = {
      {{}, 0, 0, 30},
      {{Key::W}, 0.1f, 0, 0},
      {{Key::S}, -0.1f, 0, 0},
      {{Key::W, Key::S}, -0.1f, 0, 0},
      {{Key::D}, 0, 0.1f, 30},
      {{Key::A}, 0, -0.1f, 30},
      {{Key::A, Key::D}, 0, -0.1f, 30},
  };
  for (const Case& c : cases) {
    Game game;
    Scene& s = game.NewScene("car");
    auto* car = AddCar(s);
    for (Key k : c.keys) game.Input().keys[static_cast<int>(k)] = true;
    game.Frame(0.02f);  // one physics step
    const std::string what = std::to_string(c.keys.size()) + " keys";
    EXPECT_FLOAT_EQ(car->verticalInput, c.vertical) << what;
    EXPECT_FLOAT_EQ(car->horizontalInput, c.horizontal) << what;
    EXPECT_FLOAT_EQ(car->bForce, c.brake) << what;
    // Full lock is 30 degrees: an axis of 0.1 gives 3.
    EXPECT_FLOAT_EQ(car->steeringAngle, 30.0f * c.horizontal) << what;
    EXPECT_FLOAT_EQ(car->frontLeftWheel->steerAngle, car->steeringAngle) << what;
    EXPECT_FLOAT_EQ(car->frontRightWheel->steerAngle, car->steeringAngle) << what;
  }
}

TEST(CarController, TheDrivetrainPicksTheDrivenWheelsAndOnlyFourWheelDriveBrakes) {
  using D = CarController::Drivetrain;
  struct Case {
    D drivetrain;
    bool front, rear, brakes;
  };
  for (const Case& c : {Case{D::FWD, true, false, false}, Case{D::RWD, false, true, false},
                        Case{D::FourWD, true, true, true}}) {
    Game game;
    Scene& s = game.NewScene("car");
    auto* car = AddCar(s);
    car->drivetrain = c.drivetrain;
    game.Input().keys[static_cast<int>(Key::W)] = true;
    game.Frame(0.02f);
    // The axis after one step times a motor force of 60, so 6 on a driven wheel.
    const float motor = 0.1f * 60.0f;
    const int which = static_cast<int>(c.drivetrain);
    EXPECT_FLOAT_EQ(car->frontLeftWheel->motorTorque, c.front ? motor : 0.0f) << which;
    EXPECT_FLOAT_EQ(car->frontRightWheel->motorTorque, c.front ? motor : 0.0f) << which;
    EXPECT_FLOAT_EQ(car->rearLeftWheel->motorTorque, c.rear ? motor : 0.0f) << which;
    EXPECT_FLOAT_EQ(car->rearRightWheel->motorTorque, c.rear ? motor : 0.0f) << which;
    // The torques above need the throttle and the brake needs it gone, hence a second step without
    // the key.
    game.Input().keys[static_cast<int>(Key::W)] = false;
    game.Frame(0.02f);  // no throttle: the step's brake force is breakForce
    EXPECT_FLOAT_EQ(car->rearLeftWheel->brakeTorque, c.brakes ? 30.0f : 0.0f) << which;
    EXPECT_FLOAT_EQ(car->frontRightWheel->brakeTorque, c.brakes ? 30.0f : 0.0f) << which;
  }
}

TEST(CarController, AMissingWheelIsSkipped) {
  Game game;
  Scene& s = game.NewScene("car");
  // No wheel is assigned. Four-wheel drive concerns all four of them, and with D alone the step
  // also has a brake force to hand out; the steering angle must still be worked out.
  auto* car = s.CreateObject("Car").AddComponent<CarController>();
  car->drivetrain = CarController::Drivetrain::FourWD;
  game.Input().keys[static_cast<int>(Key::D)] = true;
  game.Frame(0.02f);
  EXPECT_FLOAT_EQ(car->steeringAngle, 3.0f);
}

}  // namespace
}  // namespace hw
