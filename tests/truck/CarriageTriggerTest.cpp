#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
}  // namespace hw
