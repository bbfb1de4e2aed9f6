/*
 * Builds a small car scene from inline JSON and checks that WheelBody acts as a plain record: it
 * keeps the values that the scene text and a controller give it, while stepping the game neither
 * changes them nor lets them move anything. The same objects run through the whole test, so the
 * copy made at the end is compared with values written before the frames ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/PlatformTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelBody.h"

namespace hw {
namespace {

TEST(WheelBody, HoldsWhatContentAndTheControllerSetAndTakesNoPartInThePhysics) {
  Game game;
  TypeRegistry types;
  RegisterPlatformTypes(types);
  ContentLoader loader(game, types, "/nonexistent");
  std::vector<std::string> errors;
  ASSERT_TRUE(loader.LoadAssetTexts({}, errors));
  auto built = loader.BuildSceneText(R"({ "name": "garage", "objects": [
      { "name": "Car", "components": { "KinematicBody": {} }, "children": [
        { "name": "FrontLeft", "components": { "WheelBody": { "radius": 0.35 } } },
        { "name": "RearLeft", "components": { "WheelBody": {} } } ] } ] })",
                                     "garage.json", "", errors);
  // Stops the test before the move below when the build gave nothing; the empty check keeps
  // errors[0] from being read out of range.
  ASSERT_TRUE(built) << (errors.empty() ? "" : errors[0]);
  Scene& garage = game.SetScene(std::move(built));

  auto* front = garage.Find("Car/FrontLeft")->GetComponent<WheelBody>();
  auto* rear = garage.Find("Car/RearLeft")->GetComponent<WheelBody>();
  ASSERT_NE(front, nullptr);
  EXPECT_FLOAT_EQ(front->radius, 0.35f);
  // RearLeft's JSON sets no radius, so 0.5 is the component's default.
  EXPECT_FLOAT_EQ(rear->radius, 0.5f);
  EXPECT_EQ(rear->motorTorque, 0.0f);
  EXPECT_EQ(rear->brakeTorque, 0.0f);
  EXPECT_EQ(rear->steerAngle, 0.0f);

  // What a controller writes in a step stays as written through the steps that follow.
  front->steerAngle = -3.0f;
  front->motorTorque = 6.0f;
  rear->brakeTorque = 30.0f;
  for (int i = 0; i < 3; ++i) game.Frame(Game::kFixedDeltaTime);
  EXPECT_EQ(front->steerAngle, -3.0f);
  EXPECT_EQ(front->motorTorque, 6.0f);
  EXPECT_EQ(rear->brakeTorque, 30.0f);
  // glm::quat takes w first, so this is the identity: a steerAngle of -3 has not turned the
  // wheel's transform.
  EXPECT_EQ(garage.Find("Car/FrontLeft")->transform().LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(game.GetPhysics().BodyColliderCount(), 0u);

  // A copy carries the record.
  GameObject& copy = garage.Instantiate(*garage.Find("Car/FrontLeft"));
  auto* copied = copy.GetComponent<WheelBody>();
  EXPECT_FLOAT_EQ(copied->radius, 0.35f);
  EXPECT_EQ(copied->steerAngle, -3.0f);
  EXPECT_EQ(copied->motorTorque, 6.0f);
  // Locals are destroyed in reverse order, so loader and types go before game, which would
  // otherwise still hold the scene built through them.
  game.NewScene("after");  // before the loader goes
}

}  // namespace
}  // namespace hw
