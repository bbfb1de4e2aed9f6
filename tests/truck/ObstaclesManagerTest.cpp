#include <gtest/gtest.h>

#include "platform/services/HeadlessServices.h"
#include "truck/Movement.h"
#include "truck/TriggerFixture.h"
#include "truck/Triggers.h"

namespace hw {
namespace {

using test::kObstacleLayer;
using test::TriggerWorld;

struct ObstacleWorld : TriggerWorld {
  ObstaclesManager* manager = nullptr;
  GameObject* rock = nullptr;  // a solid obstacle on the obstacle layer, near face towards -z

  explicit ObstacleWorld(bool withManager = true) {
    if (withManager) {
      manager = scene->CreateObject("Obstacles").AddComponent<ObstaclesManager>();
      manager->layerMask = 1 << kObstacleLayer;
    }
    rock = &Volume<BoxCollider>("Rock", {0, 0, 100}, {4, 4, 1}, true, kObstacleLayer).gameObject();
    Volume<ObstacleTrigger>("Fence", {0, 1, 0}, {30, 4, 30});  // around the truck's start
    game.Frame(0.02f);  // Start: the manager finds the truck, the trigger its manager
  }
  // Puts the rock's near face `distance` ahead of the truck along +z.
  void RockAhead(float distance) { rock->transform().SetPosition({0, 0, distance + 0.5f}); }
  std::vector<std::string>& Lines() { return static_cast<MemoryLog&>(game.GetLog()).lines; }
};

TEST(ObstaclesManager, AnEnterBlocksAtOnceAndTheRayReleasesWhenNothingIsAhead) {
  ObstacleWorld w;
  w.truck->forwardVec = {0, 0, 1};
  w.DriveTo({200, 0, 200});  // outside the fence
  w.Lines().clear();
  w.DriveTo({0, 0, 0});  // touching the fence heading away from every obstacle
  EXPECT_EQ(w.Lines(), (std::vector<std::string>{"Colliding.......", "Not Colliding......."}));
  EXPECT_FALSE(w.truck->IsObstacle);
  EXPECT_FALSE(w.manager->Colliding());
}

TEST(ObstaclesManager, TheRayBlocksAtTwentyUnitsAndReleasesAtTwentyOne) {
  ObstacleWorld w;
  w.truck->forwardVec = {0, 0, 3};  // normalised for the ray
  w.DriveTo({200, 0, 200});
  w.RockAhead(20);
  w.DriveTo({0, 0, 0});  // enter: blocked, and the rock 20 ahead keeps it so
  EXPECT_TRUE(w.truck->IsObstacle);
  EXPECT_EQ(w.truck->MoveSpeed(), 0.0f);
  w.game.Frame(0.02f);
  EXPECT_TRUE(w.truck->IsObstacle);
  w.Lines().clear();
  w.RockAhead(21);
  w.game.Frame(0.02f);
  EXPECT_FALSE(w.truck->IsObstacle);
  EXPECT_EQ(w.Lines(), (std::vector<std::string>{"Not Colliding......."}));
  // Still inside the fence: a stay whose ray hits blocks again.
  w.RockAhead(19);
  w.game.Frame(0.02f);
  EXPECT_TRUE(w.truck->IsObstacle);
  EXPECT_EQ(w.Lines().back(), "Colliding.......");
  // Turning away releases it.
  w.truck->forwardVec = {1, 0, 0};
  w.game.Frame(0.02f);
  EXPECT_FALSE(w.truck->IsObstacle);
}

TEST(ObstaclesManager, BeforeAnyDragTheRayFollowsTheBodysFacing) {
  ObstacleWorld w;
  GameObject& body = *w.body;
  w.truckObject->AddComponent<TruckMovement>()->truck = &body;
  body.transform().SetForward({0, 0, 1});
  ASSERT_EQ(w.truck->forwardVec, glm::vec3(0.0f));
  w.RockAhead(10);
  w.DriveTo({200, 0, 200});
  w.DriveTo({0, 0, 0}, 3);
  EXPECT_TRUE(w.truck->IsObstacle) << "the rock is ahead of the body";
  body.transform().SetForward({-1, 0, 0});
  w.game.Frame(0.02f);
  EXPECT_FALSE(w.truck->IsObstacle);
}

TEST(ObstaclesManager, ReportsWithoutAManagerOrATruckAreIgnored) {
  {
    ObstacleWorld w(false);
    w.DriveTo({200, 0, 200});
    w.DriveTo({0, 0, 0}, 2);
    EXPECT_FALSE(w.truck->IsObstacle);
  }
  {
    ObstacleWorld w;
    w.scene->DestroyImmediate(*w.truckObject);
    GameObject& cart = w.scene->CreateObject("Cart");
    cart.AddComponent<KinematicBody>();
    cart.AddComponent<BoxCollider>();
    cart.transform().SetPosition({0, 1, 0});
    w.Lines().clear();
    w.game.Frame(0.02f);
    w.game.Frame(0.02f);
    EXPECT_FALSE(w.manager->Colliding());
    EXPECT_TRUE(w.Lines().empty());
  }
}

}  // namespace
}  // namespace hw
