// The shipped truck and obstacle templates, loaded as the game loads them.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "platform/physics/Collider.h"
#include "platform/render/VirtualCamera.h"
#include "support/ShippedSession.h"
#include "truck/Cargo.h"
#include "truck/Movement.h"
#include "truck/Triggers.h"

namespace hw {
namespace {

// Pins the shipped data that other code relies on: trailers, capacity, references set in the
// template, the blade's tag and the live camera. A change to the truck template that alters one of
// these has to change the numbers here too.
TEST(TruckContent, TheStartingTruckCarriesThirtyPiecesOnTwoOfItsThreeTrailers) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ASSERT_TRUE(session->StartScene("clearing", errors));
  Game& game = session->GetGame();
  game.Frame(1.0f / 60);
  Scene& scene = *game.ActiveScene();
  CarriageData* truck = scene.FindObjectOfType<CarriageData>();
  ASSERT_NE(truck, nullptr);
  ASSERT_EQ(truck->trailers.size(), 3u);
  EXPECT_TRUE(truck->trailers[0].truckTransform->ActiveInHierarchy());
  EXPECT_TRUE(truck->trailers[1].truckTransform->ActiveInHierarchy());
  // The third trailer is in the list but switched off itself, so code walking trailers meets
  // inactive entries. The thirty poses counted below go with two active trailers.
  EXPECT_FALSE(truck->trailers[2].truckTransform->ActiveSelf());
  for (const auto& trailer : truck->trailers) {
    EXPECT_TRUE(trailer.transform && trailer.capacityIndicator);
    EXPECT_FALSE(trailer.capacityIndicator->ActiveSelf());
  }
  EXPECT_EQ(truck->StackPoses().size(), 30u);
  // The manager has to have picked up this same truck by the end of the first frame.
  EXPECT_EQ(ObstaclesManager::Instance()->carriage.get(), truck);
  EXPECT_TRUE(truck->truckAnimator && truck->outline && truck->tutorialArrowPos);

  // The blade body is the one collider tagged for trees and rocks.
  int blades = 0;
  for (Collider* c : truck->gameObject().GetComponentsInChildren<Collider>())
    blades += c->gameObject().CompareTag(SkinTrigger::kBladeTag);
  EXPECT_EQ(blades, 1);

  // The camera anchor moves on its own and its camera is the one the brain shows.
  TruckCameraPos* anchor = scene.FindObjectOfType<TruckCameraPos>();
  // The anchor has to be free of the truck, while the live camera has to sit below the anchor and
  // so move with it.
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->transform().Parent(), nullptr);
  VirtualCamera* live = VirtualCamera::Live(scene);
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(live->transform().IsChildOf(anchor->transform()));

  // Thirty logs fit, the thirty-first does not.
  GameObject* log = session->Content().Template("WoodPiece", errors);
  ASSERT_NE(log, nullptr);
  ASSERT_NE(log->GetComponent<BuildingMaterial>(), nullptr);
  // One more piece than there is room for is offered. The call takes what fits and returns that
  // number, instead of refusing the whole load.
  const int accepted =
      truck->LoadPieces(*log->GetComponent<BuildingMaterial>(), 31, glm::vec3(0.0f), nullptr);
  EXPECT_EQ(accepted, 30);
  EXPECT_FALSE(truck->HasSpace());
  // One second of frames lets the loaded pieces settle before the stack is counted.
  for (int i = 0; i < 60; ++i) game.Frame(1.0f / 60);
  EXPECT_EQ(truck->MaterialStackCount("Wood"), 30);
  EXPECT_EQ(truck->StackPoses().back()->freeCells, 0);
}

// Drives the shipped truck at each shipped obstacle in a small scene built from text. Only the two
// templates are placed, so whatever the stop depends on has to come with them.
TEST(TruckContent, FencesAndBouldersStopTheTruckDrivingAtThem) {
  for (const char* obstacle : {"Fence", "Boulder"}) {
    // Each obstacle gets its own session, so no blocked state carries over from the one before.
    auto session = test::ShippedSession();
    ASSERT_TRUE(session);
    const std::string text = std::string(R"({"name": "obstacles", "objects": [
      {"name": "Truck", "template": "Truck"},
      {"name": "Obstacle", "template": ")") +
                             obstacle + R"(", "transform": {"position": [0, 0, 14]}}]})";
    std::vector<std::string> errors;
    auto built = session->Content().BuildSceneText(text, "obstacles.json", "", errors);
    ASSERT_TRUE(built) << (errors.empty() ? "" : errors.front());
    Game& game = session->GetGame();
    Scene& scene = game.SetScene(std::move(built));
    game.Frame(0.02f);
    CarriageData* truck = scene.FindObjectOfType<CarriageData>();
    ASSERT_NE(truck, nullptr);
    auto* movement = truck->gameObject().GetComponent<TruckMovement>();
    // Set by hand, since this test does not raise the game start event that otherwise allows
    // driving.
    movement->CanMove = true;
    // Four seconds of steady dragging. The drag goes on after the truck is blocked, so the
    // position read afterwards also shows that it stays stopped while pushed.
    for (int frame = 0; frame < 200; ++frame) {
      game.Frame(0.02f);
      movement->Move({0, 0, 1}, 1.0f);  // the player drags straight at the obstacle
    }
    const float z = truck->transform().Position().z;
    EXPECT_TRUE(truck->IsObstacle) << obstacle;
    // The lower bound rules out a truck that never set off or was blocked too early; the upper one
    // keeps it short of the obstacle's centre at z 14.
    EXPECT_GT(z, 5.0f) << obstacle;
    EXPECT_LT(z, 13.0f) << obstacle << ": stopped in front of it";
    // Turning away releases the truck.
    for (int frame = 0; frame < 30; ++frame) {
      game.Frame(0.02f);
      movement->Move({1, 0, -1}, 1.0f);
    }
    EXPECT_FALSE(truck->IsObstacle) << obstacle;
  }
}

}  // namespace
}  // namespace hw
