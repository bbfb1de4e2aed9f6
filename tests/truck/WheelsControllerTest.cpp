/*
 * Runs a truck's wheel controller for two half-second frames, first standing and then moving, and
 * checks that steering turns only the pivot while spin goes to the wheels themselves.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "support/TruckFixture.h"
#include "truck/Effects.h"

namespace hw {
namespace {

using test::TruckWorld;

TEST(WheelsController, WheelsSpinOnlyWhileMovingAndThePivotsSteerAgainstTheAngle) {
  WheelsController* wheels = nullptr;
  GameObject *pivot = nullptr, *front = nullptr, *rear = nullptr;
  TruckWorld w({2, 6, 0}, [&](CarriageData& truck) {
    Scene& s = truck.gameObject().GetScene();
    pivot = &s.CreateObject("Pivot", &truck.transform());
    // Hung under the pivot, so steer and spin sit on separate transforms and each can be read as a
    // local rotation.
    front = &s.CreateObject("Front", &pivot->transform());
    rear = &s.CreateObject("Rear", &truck.transform());
    wheels = truck.gameObject().AddComponent<WheelsController>();
    wheels->frontWheelsJoints = {pivot};
    wheels->frontWheelsChilds = {front};
    wheels->rearWheelsJoints = {rear};
    wheels->truckData = &truck;
    wheels->rotateSpeed = 2.0f;
  });
  w.truck->DirectionAngle = 30.0f;
  w.game.Frame(0.5f);
  EXPECT_EQ(front->transform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "not moving";
  const glm::quat steer = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 0, 1));
  // Without abs, the quaternion's sign must match too, not just the rotation.
  EXPECT_NEAR(glm::dot(pivot->transform().LocalRotation(), steer), 1.0f, 1e-6f);

  w.truck->IsMoving = true;
  w.game.Frame(0.5f);  // 2 rad/s for 0.5 s: one radian about the wheel's own x
  const glm::quat spun = glm::angleAxis(1.0f, glm::vec3(1, 0, 0));
  // q and -q are the same rotation, so either sign passes; spin from the standing frame would make
  // this two radians and fail.
  EXPECT_NEAR(std::abs(glm::dot(front->transform().LocalRotation(), spun)), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(rear->transform().LocalRotation(), spun)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace hw
