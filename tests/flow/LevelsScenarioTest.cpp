// The level flow through the haulwright executable and the shipped content, as a tester runs it:
// `haulwright prefs set ...`, then `haulwright run ... --dump`.
#include <filesystem>
#include <string>
#include <vector>

#include "support/ScenarioRun.h"

namespace hw {
namespace {

class LevelScenario : public test::ScenarioRun {
 protected:
  void Prefs(const std::string& key, const std::string& value) {
    ASSERT_EQ(Exe({"prefs", "set", key, value, "--data-dir", dir + "/data"}), 0) << err;
  }
};

TEST_F(LevelScenario, BootPlaysTheSceneOfTheStoredLevelNumber) {
  struct Case {
    const char* stored;  // nullptr: a new player
    const char* scene;
    const char* startKey;
  };
  const Case cases[] = {
      {nullptr, "clearing", "1_Cabin_start"}, {"3", "sawmill", "3_Barn_start"},
      {"4", "kiln", "4_Tower_start"},         {"6", "harbour", "6_Hall_start"},
      {"7", "clearing", "7_Cabin_start"},  // the cycle again, with the keys of level 7
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir + "/data");
    if (c.stored) Prefs("RLN", c.stored);
    const Json dump = RunScene("boot", 10);
    ASSERT_TRUE(dump.is_object()) << err;
    EXPECT_EQ(dump["scene"], c.scene) << (c.stored ? c.stored : "new player");
    EXPECT_TRUE(dump["store"].contains(c.startKey)) << dump["store"];
  }
}

TEST_F(LevelScenario, AStartedSiteShowsItsFilledSlotsAfterARestartOfTheProgram) {
  Prefs("RLN", "1");
  Prefs("1_Cabin_rw", "10");
  const Json dump = RunScene("boot", 5);
  ASSERT_TRUE(dump.is_object()) << err;
  const Json* filled = Find(dump, "Level/Sites/Cabin/Skin/Wood19");
  const Json* empty = Find(dump, "Level/Sites/Cabin/Skin/Wood20");
  ASSERT_TRUE(filled && empty);
  EXPECT_EQ((*filled)["active"], true);
  EXPECT_EQ((*empty)["active"], false);
  EXPECT_EQ(dump["store"]["1_Cabin_rw"], 10);
}

TEST_F(LevelScenario, ALevelWonBeforeTheProgramEndedIsWonAgainAndRaisesTheNumberOnce) {
  // A complete, B fully delivered but still in its completion when the program ended.
  Prefs("1_A", "1");
  Prefs("1_B_rw", "0");
  const Json dump = RunScene(HW_FIXTURES_DIR "/spine/two_sites.json", 120);  // 2 s
  ASSERT_TRUE(dump.is_object()) << err;
  EXPECT_EQ(dump["store"]["1_B"], 1);
  EXPECT_EQ(dump["store"]["RLN"], 2);
  const Json* camera = Find(dump, "Level/CameraRig/VictoryCamera");
  const Json* rig = Find(dump, "Level/CameraRig");
  ASSERT_TRUE(camera && rig);
  EXPECT_EQ((*camera)["active"], true);
  // The rig went to B, the site completed last, and kept its height.
  EXPECT_NEAR((*rig)["position"][0].get<double>(), 15.0, 1e-4);
  EXPECT_NEAR((*rig)["position"][1].get<double>(), 12.0, 1e-4);
  EXPECT_NEAR((*rig)["position"][2].get<double>(), 10.0, 1e-4);
  // The confetti goes off over B itself, not at the list of sites (Level/Sites, 15 units away).
  const Json& confetti = *Find(dump, "Level/VictoryConfetti");
  EXPECT_EQ(confetti["active"], true);
  EXPECT_NEAR(confetti["position"][0].get<double>(), 15.0, 1e-4);
  EXPECT_NEAR(confetti["position"][2].get<double>(), 10.0, 1e-4);
}

TEST_F(LevelScenario, TheVictoryConfettiGoesOffOverTheSiteTheShotShows) {
  struct Case {
    const char* scene;
    std::vector<const char*> sites;  // the first is the one the shot shows: all won at load
  };
  const Case cases[] = {
      {"clearing", {"Cabin"}}, {"quarry", {"Well"}},           {"sawmill", {"Barn"}},
      {"kiln", {"Tower"}},     {"workshop", {"Mill", "Dock"}}, {"harbour", {"Hall", "Lighthouse"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir + "/data");
    for (const char* site : c.sites) Prefs(std::string("1_") + site, "1");
    const Json dump = RunScene(c.scene, 60);  // the win at once, the confetti half a second on
    ASSERT_TRUE(dump.is_object()) << err;
    const Json& burst = Object(dump, "Level/VictoryConfetti/Burst");
    const Json& site = Object(dump, std::string("Level/Sites/") + c.sites.front());
    EXPECT_TRUE(burst.value("activeInHierarchy", false)) << c.scene;
    for (int axis : {0, 2})
      EXPECT_NEAR(burst["position"][axis].get<double>(), site["position"][axis].get<double>(), 0.01)
          << c.scene << ": axis " << axis;
    EXPECT_GT(burst["position"][1].get<double>(), site["position"][1].get<double>())
        << c.scene << ": over it";
  }
}

TEST_F(LevelScenario, AHouseNotYetRevealedIsNotDrawnAndOneRevealedBeforeIs) {
  struct Case {
    const char* scene;
    const char* key;
    const char* look;  // the part of the house that is drawn
  };
  const Case cases[] = {{"sawmill", "CarpentryBuilding_Active", "Carpentry/House"},
                        {"kiln", "BrickFactoryBuilding_Active", "BrickFactory/House"},
                        {"workshop", "UpgradeBuilding_Active", "UpgradeStation/Garage"}};
  for (const Case& c : cases) {
    for (bool revealed : {false, true}) {
      std::filesystem::remove_all(dir + "/data");
      if (revealed) Prefs(c.key, "1");
      const Json dump = RunScene(c.scene, 5);
      ASSERT_TRUE(dump.is_object()) << err;
      EXPECT_EQ(Object(dump, c.look).value("activeInHierarchy", !revealed), revealed)
          << c.scene << (revealed ? ": revealed before" : ": a new player");
    }
  }
}

}  // namespace
}  // namespace hw
