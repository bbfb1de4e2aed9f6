// The level flow through the haulwright executable and the shipped content, as a tester runs it:
// `haulwright prefs set ...`, then `haulwright run ... --dump`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Spawn.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LevelScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "hw_spine_" + std::to_string(getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the executable with `args` and --data-dir of this test (no shell); stderr kept.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), HW_EXE);
    args.push_back("--data-dir");
    args.push_back(dir + "/data");
    const std::string errPath = dir + "/err.txt";
    const int code = test::Spawn(args, errPath);
    err = ReadFile(errPath);
    return code;
  }
  void Prefs(const std::string& key, const std::string& value) {
    ASSERT_EQ(Run({"prefs", "set", key, value}), 0) << err;
  }
  // Runs `scene` for `frames` frames of 1/60 s and answers the dump.
  Json RunScene(const std::string& scene, int frames) {
    const std::string dump = dir + "/out.json";
    EXPECT_EQ(Run({"run", "--scene", scene, "--frames", std::to_string(frames), "--dump", dump}), 0)
        << err;
    return Json::parse(ReadFile(dump), nullptr, false);
  }
  static const Json* Object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
      if (o.value("path", "") == path) return &o;
    return nullptr;
  }

  std::string dir, err;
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
    fs::remove_all(dir + "/data");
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
  const Json* filled = Object(dump, "Level/Sites/Cabin/Skin/Wood19");
  const Json* empty = Object(dump, "Level/Sites/Cabin/Skin/Wood20");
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
  const Json* camera = Object(dump, "Level/CameraRig/VictoryCamera");
  const Json* rig = Object(dump, "Level/CameraRig");
  ASSERT_TRUE(camera && rig);
  EXPECT_EQ((*camera)["active"], true);
  // The rig went to B, the site completed last, and kept its height.
  EXPECT_NEAR((*rig)["position"][0].get<double>(), 15.0, 1e-4);
  EXPECT_NEAR((*rig)["position"][1].get<double>(), 12.0, 1e-4);
  EXPECT_NEAR((*rig)["position"][2].get<double>(), 10.0, 1e-4);
  EXPECT_EQ((*Object(dump, "Level/VictoryConfetti"))["active"], true);
}

}  // namespace
}  // namespace hw
