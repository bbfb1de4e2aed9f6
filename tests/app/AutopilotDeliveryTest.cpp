// The autopilot playing each shipped level in process from a fresh store, through the pointer
// alone: it cuts what the sites want, pays for and feeds the factories, collects their products,
// completes every site within a bound in game time, and taps the victory screen on to the next
// level.
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/AutopilotFixture.h"
#include "buildings/Building.h"
#include "buildings/TaskableBuilding.h"
#include "core/LevelNumber.h"
#include "flow/GameManager.h"
#include "platform/ui/UiRouting.h"

namespace hw {
namespace {

struct LevelCase {
  const char* scene;
  double bound;  // seconds of game time to win in: about twice what it takes
};

// Each scene played as level 1; the next is level 2, the second scene of the list.
const LevelCase kLevels[] = {
    {"clearing", 40.0},
    {"quarry", 40.0},
    {"sawmill", 70.0},
};

TEST(AutopilotPlay, WinsEachLevelWithinItsBoundAndTapsOnToTheNext) {
  for (const LevelCase& c : kLevels) {
    test::ShippedGame shipped;
    AutopilotOptions options;
    options.out = nullptr;
    Autopilot pilot(options);
    shipped.GetGame().inputStep = [&pilot](Game& g) {
      pilot.Step(g);
      RouteUiInput(g);
    };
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
