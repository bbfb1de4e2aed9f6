// The autopilot playing each shipped level in process from a fresh store, through the pointer
// alone: it cuts what the sites want, pays for and feeds the factories, collects their products,
// completes every site within a bound in game time, and taps the victory screen on to the next
// level; and two levels of the fixtures with an upgrade station, a ship and obstacles.
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/AutopilotFixture.h"
#include "buildings/Building.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/Upgrade.h"
#include "core/TruckSpecs.h"
#include "core/Values.h"

namespace hw {
namespace {

struct LevelCase {
  const char* scene;
  double bound;  // seconds of game time to win in: about twice what it takes, tutorials included
};

// Each scene played as level 1; the next is level 2, the second scene of the list.
const LevelCase kLevels[] = {
    {"clearing", 60.0}, {"quarry", 90.0},    {"sawmill", 150.0},
    {"kiln", 240.0},    {"workshop", 300.0}, {"harbour", 600.0},
};

TEST(AutopilotPlay, WinsEachLevelWithinItsBoundAndTapsOnToTheNext) {
  for (const LevelCase& c : kLevels) {
    test::ShippedGame shipped;
    AutopilotOptions options;
    options.out = nullptr;
    Autopilot pilot(options);
    shipped.GetGame().inputStep = [&pilot](Game& g) { pilot.Step(g); };
    ASSERT_TRUE(shipped.Start(c.scene));
    const double start = shipped.GetGame().TimeExact();
    ASSERT_TRUE(shipped.RunUntil([&] { return pilot.LevelsWon() == 1; }, c.bound))
        << c.scene << ": not won in " << c.bound << " s; waiting for " << pilot.Waiting();
    const double took = shipped.GetGame().TimeExact() - start;
    for (const Ref<Building>& site : GameManager::Instance()->Buildings())
      EXPECT_TRUE(site->Completed()) << c.scene << ": " << site->buildingName;
    for (TaskableBuilding* house : shipped.GetScene().FindObjectsOfType<TaskableBuilding>(true))
      EXPECT_TRUE(house->IsUnlocked()) << c.scene << ": " << house->gameObject().Name();
    EXPECT_EQ(shipped.GetGame().Prefs().GetInt("RLN"), 2) << c.scene;
    ASSERT_TRUE(shipped.RunUntil([&] { return LevelNumber::Value() == 2; }, 10))
        << c.scene << ": the victory screen's button was not tapped: " << pilot.Waiting();
    EXPECT_EQ(shipped.GetScene().Name(), "quarry");
    EXPECT_FALSE(pilot.Failed()) << pilot.Failure();
    RecordProperty(std::string(c.scene) + "_seconds", std::to_string(took));
  }
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

// A yard of the test fixtures: the quarry's fields and Well with an upgrade station (15 wood),
// its panel and a ship. The truck starts full of bricks nobody wants: they are sold first; then
// the station is paid and each upgrade bought once, by taps on the panel's buttons, before the
// Well is built (its completion ends the level).
TEST(AutopilotPlay, SellsWhatNobodyWantsBuysEachUpgradeOnceThenBuilds) {
  test::ShippedGame shipped;
  AutopilotOptions options;
  options.out = nullptr;
  Autopilot pilot(options);
  shipped.GetGame().inputStep = [&pilot](Game& g) { pilot.Step(g); };
  ASSERT_TRUE(shipped.Start(std::string(HW_FIXTURES_DIR) + "/autopilot/yard.json"));
  shipped.GetGame().Frame(test::ShippedGame::kFrame);
  ASSERT_EQ(shipped.LoadPieces("BrickPiece", 30), 30);
  ASSERT_TRUE(shipped.RunUntil([&] { return Cash::Value() >= 90; }, 20))
      << "the bricks were not sold: " << pilot.Waiting();
  ASSERT_TRUE(shipped.RunUntil([&] { return pilot.LevelsWon() == 1; }, 360))
      << "not won: " << pilot.Waiting();
  EXPECT_EQ(TruckSpecs::BladesPower(), 1);
  EXPECT_EQ(TruckSpecs::TrailersCapacity(), 35);
  EXPECT_EQ(TruckSpecs::TrailersCount(), 3);
  EXPECT_TRUE(UpgradeBuilding::Instance()->IsUnlocked());
  EXPECT_EQ(shipped.GetGame().Prefs().GetInt("1_Well"), 1);
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

// A port of the test fixtures: the sawmill's jungle, carpentry and Barn with the quarry's rocks
// and Well, a brick factory no site needs, the upgrade station and its panel, a ship, and a
// fence and a boulder on the way. Everything a site needs is made and brought; the brick
// factory stays locked; each upgrade is bought once.
TEST(AutopilotPlay, WinsALevelWithEveryKindOfBuildingAndObstaclesOnTheWay) {
  test::ShippedGame shipped;
  AutopilotOptions options;
  options.out = nullptr;
  Autopilot pilot(options);
  shipped.GetGame().inputStep = [&pilot](Game& g) { pilot.Step(g); };
  ASSERT_TRUE(shipped.Start(std::string(HW_FIXTURES_DIR) + "/autopilot/port.json"));
  ASSERT_TRUE(shipped.RunUntil([&] { return pilot.LevelsWon() == 1; }, 360))
      << "not won: " << pilot.Waiting();
  EXPECT_EQ(shipped.GetGame().Prefs().GetInt("1_Barn"), 1);
  EXPECT_EQ(shipped.GetGame().Prefs().GetInt("1_Well"), 1);
  EXPECT_TRUE(CarpentryBuilding::Instance()->IsUnlocked());
  for (BrickFactoryBuilding* kiln : shipped.GetScene().FindObjectsOfType<BrickFactoryBuilding>())
    EXPECT_FALSE(kiln->IsUnlocked()) << "paid for bricks nobody wants";
  EXPECT_EQ(TruckSpecs::TrailersCount(), 3);
}

}  // namespace
}  // namespace hw
