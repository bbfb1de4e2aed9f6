// The screens and the settings buttons through the haulwright executable, the shipped content
// and the scripted input of tests/scenarios/, as a tester runs them.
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

const std::string kScenarios = std::string(HW_FIXTURES_DIR) + "/../scenarios/";

class ScreensScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "hw_screens_" + std::to_string(getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // `haulwright run` on `scene` for `frames` frames with the script (none when empty), keeping
  // the store in this test's directory; answers the dump.
  Json Run(const std::string& scene, int frames, const std::string& script) {
    std::vector<std::string> args = {HW_EXE,       "run",
                                     "--scene",    scene,
                                     "--frames",   std::to_string(frames),
                                     "--dump",     dir + "/out.json",
                                     "--data-dir", dir + "/data"};
    if (!script.empty()) {
      args.push_back("--input");
      args.push_back(kScenarios + script);
    }
    const std::string errPath = dir + "/err.txt";
    const int code = test::Spawn(args, errPath);
    std::ifstream err(errPath), out(dir + "/out.json");
    std::stringstream e;
    e << err.rdbuf();
    EXPECT_EQ(code, 0) << e.str();
    return Json::parse(out, nullptr, false);
  }
  static const Json& Object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
      if (o.value("path", "") == path) return o;
    static const Json none;
    ADD_FAILURE() << "no object " << path;
    return none;
  }
  static bool Active(const Json& dump, const std::string& path) {
    return Object(dump, path).value("active", false);
  }

  std::string dir;
};

TEST_F(ScreensScenario, TapToStartShowsTheGameplayScreenAndTheFirstTouchTakesTheHintAway) {
  const Json before = Run("clearing", 5, "");
  ASSERT_TRUE(before.is_object());
  EXPECT_TRUE(Active(before, "Screens/Start/Content"));
  EXPECT_FALSE(Active(before, "Screens/Gameplay/Content"));

  const Json after = Run("clearing", 40, "tap_to_start.jsonl");
  ASSERT_TRUE(after.is_object());
  EXPECT_FALSE(Active(after, "Screens/Start/Content"));
  EXPECT_TRUE(Active(after, "Screens/Gameplay/Content"));
  EXPECT_FALSE(Active(after, "Screens/Gameplay/Content/MoveHint"));
  EXPECT_FALSE(Active(after, "Screens/Victory/Content"));
  // The pad came up under the finger: its ring's centre is 300 pixels from the left.
  const Json& pad = Object(after, "Controls/JoyPad")["components"]["RectTransform"];
  EXPECT_NEAR(360.0 + pad["anchoredPosition"][0].get<double>(), 300.0, 1.0);
}

TEST_F(ScreensScenario, TheSettingsButtonsSwitchSoundAndVibrationOffForGood) {
  const Json clicked = Run("clearing", 40, "settings_buttons.jsonl");
  ASSERT_TRUE(clicked.is_object());
  EXPECT_EQ(clicked["store"]["Soundplayerprefs"], 1);
  EXPECT_EQ(clicked["store"]["HapticsEnabled"], 0);
  EXPECT_TRUE(Active(clicked, "HUD/SettingsButton/Block"));

  // A restart of the program: both stay off, and the buttons say so once the block opens.
  const Json restarted = Run("clearing", 20, "open_settings.jsonl");
  ASSERT_TRUE(restarted.is_object());
  EXPECT_EQ(Object(restarted, "SoundPlayer")["components"]["AudioSource"]["mute"], true);
  EXPECT_TRUE(Active(restarted, "HUD/SettingsButton/Block"));
  const auto sprite = [&](const char* button) {
    return Object(restarted, std::string("HUD/SettingsButton/Block/") + button +
                                 "/Icon")["components"]["UiImage"]["sprite"];
  };
  EXPECT_EQ(sprite("Sound"), "asset:MuteIcon");
  EXPECT_EQ(sprite("Vibration"), "asset:VibrationOffIcon");
  EXPECT_EQ(restarted["store"]["Soundplayerprefs"], 1);

  // And back on: stored as 0 and 1.
  const Json again = Run("clearing", 40, "settings_buttons.jsonl");
  EXPECT_EQ(again["store"]["Soundplayerprefs"], 0);
  EXPECT_EQ(again["store"]["HapticsEnabled"], 1);
}

TEST_F(ScreensScenario, TheRestartButtonPlaysTheLevelAgainWithItsStoredProgress) {
  const Json fresh = Run("clearing", 1, "");
  ASSERT_TRUE(fresh.is_object());
  const Json truckAtStart = Object(fresh, "Truck")["position"];

  const Json driven = Run("clearing", 99, "restart_level.jsonl");  // just before the tap
  ASSERT_TRUE(driven.is_object());
  EXPECT_TRUE(Active(driven, "Screens/Gameplay/Content/Restart"));
  EXPECT_NE(Object(driven, "Truck")["position"], truckAtStart) << "the drag moved the truck";

  const Json restarted = Run("clearing", 110, "restart_level.jsonl");
  ASSERT_TRUE(restarted.is_object());
  EXPECT_EQ(restarted["scene"], "clearing");
  EXPECT_TRUE(Active(restarted, "Screens/Start/Content")) << "the level begins again";
  EXPECT_FALSE(Active(restarted, "Screens/Gameplay/Content"));
  EXPECT_EQ(Object(restarted, "Truck")["position"], truckAtStart);
  EXPECT_EQ(restarted["store"], driven["store"]) << "the stored progress stays as it was";
  EXPECT_FALSE(restarted["store"].contains("RLN")) << "the level number did not move";
}

}  // namespace
}  // namespace hw
