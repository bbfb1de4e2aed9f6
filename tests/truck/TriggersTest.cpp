#include <gtest/gtest.h>

#include <functional>

#include "platform/services/HeadlessServices.h"
#include "truck/Movement.h"
#include "truck/TriggerFixture.h"
#include "truck/Triggers.h"

namespace hw {
namespace {

using test::CarriageEar;
using test::TriggerWorld;

TEST(CarriageTrigger, EachColliderOfTheTruckEntersStaysAndLeavesOnItsOwn) {
  TriggerWorld w;
  auto& site = w.Volume<CarriageTrigger>("Site", {40, 1, 0}, {10, 4, 14});
  CarriageEar ear;
  ear.Listen(site);
  w.DriveTo({40, 0, 0});
  EXPECT_EQ(ear.Count("enter"), 3u) << "body, trailer and blade";
  EXPECT_EQ(ear.Count("stay"), 0u);
  w.game.Frame(0.02f);
  EXPECT_EQ(ear.Count("stay"), 3u) << "once per physics step per collider";
  w.DriveTo({0, 0, 0});
  EXPECT_EQ(ear.Count("exit"), 3u);
  for (CarriageData* c : ear.carriages) EXPECT_EQ(c, w.truck);
  EXPECT_EQ(site.carriages.Size(), 3u);
}

TEST(BuildingTrigger, EnterAndExitOncePerColliderAndNoStay) {
  TriggerWorld w;
  auto& site = w.Volume<BuildingTrigger>("Site", {0, 1, 20}, {10, 4, 4});
  CarriageEar ear;
  ear.Listen(site);
  // The front collider goes in first, then the trailer follows: two enters for one truck.
  w.DriveTo({0, 0, 17});
  EXPECT_EQ(ear.heard, (std::vector<std::string>{"enter", "enter"})) << "blade and body";
  w.DriveTo({0, 0, 25}, 3);
  EXPECT_EQ(ear.Count("enter"), 3u);
  EXPECT_EQ(ear.Count("exit"), 2u) << "the blade and body left at the far side";
  w.DriveTo({0, 0, 40});
  EXPECT_EQ(ear.Count("exit"), 3u);
  EXPECT_EQ(ear.Count("stay"), 0u);
}

// Subscribers count a truck in and out by its colliders: however the volume is switched off
// and on, every collider's enter is matched by one exit.
TEST(CarriageTrigger, EntersAndExitsComeInPairsWhenTheVolumeIsSwitchedOffAndOn) {
  struct Switch {
    const char* name;
    std::function<void(CarriageTrigger&, bool)> set;
    size_t entersBack;  // enters heard when it is on again with the truck inside
  };
  const Switch switches[] = {
      {"object", [](CarriageTrigger& t, bool on) { t.gameObject().SetActive(on); }, 3},
      {"component", [](CarriageTrigger& t, bool on) { t.SetEnabled(on); }, 0},
  };
  for (const Switch& sw : switches) {
    SCOPED_TRACE(sw.name);
    TriggerWorld w;
    auto& site = w.Volume<CarriageTrigger>("Site", {40, 1, 0}, {10, 4, 14});
    CarriageEar ear;
    ear.Listen(site);
    w.DriveTo({40, 0, 0});
    ASSERT_EQ(site.CollidersInside(), 3u);
    sw.set(site, false);
    w.game.Frame(0.02f);
    EXPECT_EQ(ear.Count("exit"), 3u) << "switched off: the colliders inside leave";
    EXPECT_EQ(site.CollidersInside(), 0u);
    sw.set(site, true);
    w.game.Frame(0.02f);
    EXPECT_EQ(ear.Count("enter"), 3u + sw.entersBack);
    w.DriveTo({0, 0, 0});
    EXPECT_EQ(ear.Count("exit"), ear.Count("enter")) << "one exit per enter";
    EXPECT_EQ(site.CollidersInside(), 0u);
  }
}

TEST(CarriageTrigger, CollidersWithoutATruckAboveAreNotReportedOrKept) {
  TriggerWorld w;
  auto& site = w.Volume<CarriageTrigger>("Site", {0, 1, 30}, {10, 4, 10});
  CarriageEar ear;
  ear.Listen(site);
  GameObject& cow = w.scene->CreateObject("Cow");
  cow.AddComponent<KinematicBody>();
  cow.AddComponent<BoxCollider>();
  cow.transform().SetPosition({0, 1, 30});
  w.game.Frame(0.02f);
  EXPECT_TRUE(ear.heard.empty());
  EXPECT_EQ(site.carriages.Size(), 0u);
  CarriageData* found = nullptr;
  EXPECT_FALSE(site.GetCarriageData(*cow.GetComponent<Collider>(), found));
  EXPECT_EQ(found, nullptr);
}

TEST(CarriageTrigger, ADestroyedColliderLeavesTheCache) {
  TriggerWorld w;
  auto& site = w.Volume<CarriageTrigger>("Site", {40, 1, 0}, {10, 4, 14});
  CarriageEar ear;
  ear.Listen(site);
  w.DriveTo({40, 0, 0});
  ASSERT_EQ(site.carriages.Size(), 3u);
  w.scene->DestroyImmediate(*w.trailer);  // leaves with an exit, heard as the truck's
  EXPECT_EQ(ear.Count("exit"), 1u);
  EXPECT_EQ(ear.carriages.back(), w.truck);
  w.game.Frame(0.02f);  // the next report looks up again and drops the dead entry
  EXPECT_EQ(site.carriages.Size(), 2u);
  // A new collider (perhaps at the same address) is looked up afresh.
  GameObject& again = w.Part("Trailer2", {0, 1, -4}, {2, 2, 3});
  w.game.Frame(0.02f);
  EXPECT_EQ(ear.Count("enter"), 4u);
  EXPECT_EQ(site.carriages.Size(), 3u);
  (void)again;
}

using test::kTruckLayer;

struct ColliderEar {
  std::vector<std::string> heard;
  void Enter(Collider& c) { heard.push_back("enter " + c.gameObject().Name()); }
  void Exit(Collider& c) { heard.push_back("exit " + c.gameObject().Name()); }
};

TEST(TriggerManager, HandlersRunForCollidersOnTheChosenLayersOnly) {
  struct Case {
    int layerMask;
    int calls;  // per enter and per exit: three truck colliders on kTruckLayer
  };
  for (const Case& c : {Case{1 << kTruckLayer, 3}, Case{1 << 2, 0}, Case{-1, 3}}) {
    TriggerWorld w;
    auto& gate = w.Volume<TriggerManager>("Gate", {40, 1, 0}, {10, 4, 14});
    gate.layerMask = c.layerMask;
    int enters = 0, exits = 0;
    HandlerRef onEnter, onExit;
    onEnter.component = &gate;
    onEnter.method = [&](Component&, const std::string&) { ++enters; };
    onExit.component = &gate;
    onExit.method = [&](Component&, const std::string&) { ++exits; };
    gate.enterEvent = {onEnter};
    gate.exitEvent = {onExit};
    w.DriveTo({40, 0, 0}, 2);
    w.DriveTo({0, 0, 0});
    EXPECT_EQ(enters, c.calls) << c.layerMask;
    EXPECT_EQ(exits, c.calls) << c.layerMask;
  }
}

TEST(BoundingTrigger, ReportsEveryColliderUnfiltered) {
  TriggerWorld w;
  auto& area = w.Volume<BoundingTrigger>("Area", {0, 1, -4}, {4, 4, 2});  // around the trailer
  ColliderEar ear;
  area.OnCarriageEnter += Bind(&ear, &ColliderEar::Enter);
  area.OnCarriageExit += Bind(&ear, &ColliderEar::Exit);
  w.game.Frame(0.02f);
  w.DriveTo({0, 0, 30});
  EXPECT_EQ(ear.heard, (std::vector<std::string>{"enter Trailer", "exit Trailer"}));
}

TEST(SkinTrigger, OnlyTheBladeBodyCountsAndAHiddenTriggerReportsNothing) {
  TriggerWorld w;
  auto& tree = w.Volume<TreeSkinTrigger>("Tree", {0, 1, 30}, {2, 4, 2});
  CarriageEar ear;
  ear.Listen(tree);
  // The whole truck passes through the tree's volume: only the blade is reported.
  for (float z = 20; z <= 40; z += 0.5f) w.DriveTo({0, 0, z});
  EXPECT_EQ(ear.heard.front(), "enter");
  EXPECT_EQ(ear.Count("enter"), 1u);
  EXPECT_EQ(ear.Count("exit"), 1u);
  EXPECT_GT(ear.Count("stay"), 0u);
  for (CarriageData* c : ear.carriages) EXPECT_EQ(c, w.truck);
  CarriageData* found = nullptr;
  EXPECT_FALSE(tree.GetCarriageData(*w.body->GetComponent<Collider>(), found));

  tree.SetActive(false);
  EXPECT_FALSE(tree.gameObject().ActiveSelf());
  ear.heard.clear();
  w.DriveTo({0, 0, 28}, 2);
  EXPECT_TRUE(ear.heard.empty());
  tree.SetActive(true);
  w.game.Frame(0.02f);
  EXPECT_EQ(ear.heard, (std::vector<std::string>{"enter"}));
}

using test::kObstacleLayer;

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
