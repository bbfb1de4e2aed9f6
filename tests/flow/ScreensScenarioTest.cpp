// The screens and the settings buttons through the haulwright executable, the shipped content
// and the scripted input of tests/scenarios/, as a tester runs them.
#include <filesystem>

#include "support/ScenarioRun.h"

namespace hw {
namespace {

class ScreensScenario : public test::ScenarioRun {
 protected:
  void Prefs(const std::string& key, const std::string& value) {
    ASSERT_EQ(Exe({"prefs", "set", key, value, "--data-dir", dir + "/data"}), 0) << err;
  }
  // RunScene in designer mode (`--designer`: the level jump buttons show).
  Json RunDesigner(const std::string& scene, int frames, const std::string& script) {
    const std::string dump = dir + "/out.json";
    std::filesystem::remove(dump);
    EXPECT_EQ(Exe({"run", "--designer", "--scene", scene, "--frames", std::to_string(frames),
                   "--dump", dump, "--data-dir", dir + "/data", "--input", Script(script)}),
              0)
        << err;
    return Json::parse(ReadFile(dump), nullptr, false);
  }
};

// The level jumps are designer tools: a player's HUD has the restart button and no jump
// buttons; `--designer` shows them.
TEST_F(ScreensScenario, TheLevelJumpButtonsShowOnlyInDesignerMode) {
  const Json shipped = RunScene("clearing", 40, "tap_to_start.jsonl");
  ASSERT_TRUE(shipped.is_object());
  ASSERT_TRUE(Active(shipped, "Screens/Gameplay/Content"));
  EXPECT_TRUE(Active(shipped, "Screens/Gameplay/Content/Restart"));
  for (const char* jump :
       {"Screens/Gameplay/Content/PrevLevel", "Screens/Gameplay/Content/NextLevel"}) {
    EXPECT_FALSE(Active(shipped, jump)) << jump;
  }
  const Json designer = RunDesigner("clearing", 40, "tap_to_start.jsonl");
  ASSERT_TRUE(designer.is_object());
  for (const char* jump :
       {"Screens/Gameplay/Content/PrevLevel", "Screens/Gameplay/Content/NextLevel"}) {
    EXPECT_TRUE(Active(designer, jump)) << jump;
  }
}

TEST_F(ScreensScenario, TapToStartShowsTheGameplayScreenAndTheFirstTouchTakesTheHintAway) {
  const Json before = RunScene("clearing", 5, "");
  ASSERT_TRUE(before.is_object());
  EXPECT_TRUE(Active(before, "Screens/Start/Content"));
  EXPECT_FALSE(Active(before, "Screens/Gameplay/Content"));

  const Json after = RunScene("clearing", 40, "tap_to_start.jsonl");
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
  const Json clicked = RunScene("clearing", 40, "settings_buttons.jsonl");
  ASSERT_TRUE(clicked.is_object());
  EXPECT_EQ(clicked["store"]["Soundplayerprefs"], 1);
  EXPECT_EQ(clicked["store"]["HapticsEnabled"], 0);
  EXPECT_TRUE(Active(clicked, "HUD/SettingsButton/Block"));

  // A restart of the program: both stay off, and the buttons say so once the block opens.
  const Json restarted = RunScene("clearing", 20, "open_settings.jsonl");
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
  const Json again = RunScene("clearing", 40, "settings_buttons.jsonl");
  EXPECT_EQ(again["store"]["Soundplayerprefs"], 0);
  EXPECT_EQ(again["store"]["HapticsEnabled"], 1);
}

TEST_F(ScreensScenario, TheRestartButtonPlaysTheLevelAgainWithItsStoredProgress) {
  const Json fresh = RunScene("clearing", 1, "");
  ASSERT_TRUE(fresh.is_object());
  const Json truckAtStart = Object(fresh, "Truck")["position"];

  const Json driven = RunScene("clearing", 99, "restart_level.jsonl");  // just before the tap
  ASSERT_TRUE(driven.is_object());
  EXPECT_TRUE(Active(driven, "Screens/Gameplay/Content/Restart"));
  EXPECT_NE(Object(driven, "Truck")["position"], truckAtStart) << "the drag moved the truck";

  const Json restarted = RunScene("clearing", 110, "restart_level.jsonl");
  ASSERT_TRUE(restarted.is_object());
  EXPECT_EQ(restarted["scene"], "clearing");
  EXPECT_TRUE(Active(restarted, "Screens/Start/Content")) << "the level begins again";
  EXPECT_FALSE(Active(restarted, "Screens/Gameplay/Content"));
  EXPECT_EQ(Object(restarted, "Truck")["position"], truckAtStart);
  EXPECT_EQ(restarted["store"], driven["store"]) << "the stored progress stays as it was";
  EXPECT_FALSE(restarted["store"].contains("RLN")) << "the level number did not move";
}

TEST_F(ScreensScenario, ALevelWonAgainKeepsItsScreensHiddenAndSkipsNoLevel) {
  // In designer mode, level 2, with level 1 built: the previous-level button plays level 1 again,
  // which is won at once; its start screen does not cover the victory shot, and neither a tap where
  // it was nor the next-level button moves the level number, which the win has put back to 2.
  Prefs("RLN", "2");
  Prefs("1_Cabin", "1");
  const Json shot = RunDesigner("boot", 400, "designer_prev_level_won.jsonl");
  ASSERT_TRUE(shot.is_object());
  EXPECT_EQ(shot["scene"], "clearing");
  EXPECT_EQ(shot["store"]["RLN"], 2);
  EXPECT_FALSE(Active(shot, "Screens/Start/Content")) << "no 'Tap to start' under the victory";
  EXPECT_FALSE(Active(shot, "Screens/Gameplay/Content"));
  EXPECT_TRUE(Active(shot, "Screens/Victory/Content"));
  EXPECT_FALSE(Object(shot, "Truck")["components"]["CarriageMovement"]["CanMove"].get<bool>());

  // The victory screen's button goes on to level 2, which was never built.
  const Json next = RunDesigner("boot", 480, "designer_prev_level_won.jsonl");
  ASSERT_TRUE(next.is_object());
  EXPECT_EQ(next["scene"], "quarry");
  EXPECT_EQ(next["store"]["RLN"], 2);
  EXPECT_TRUE(Active(next, "Screens/Start/Content"));
}

TEST_F(ScreensScenario, TheOpenUpgradePanelLetsADragAboveItsCardDriveTheTruckAway) {
  Prefs("UpgradeBuilding_Active", "1");
  Prefs("L1_UpgradeBuilding_Wood", "0");  // paid for: the truck's entry opens the panel
  auto body = [](const Json& dump) { return Object(dump, "Truck/Body")["position"]; };
  const Json open = RunScene("workshop", 119, "upgrade_panel_drag.jsonl", "data");
  ASSERT_TRUE(open.is_object());
  EXPECT_TRUE(Active(open, "UpgradePanel/Content"));

  // A drag that starts on the card beside its buttons is the card's: the truck stays.
  const Json onCard = RunScene("workshop", 170, "upgrade_panel_drag.jsonl", "data");
  ASSERT_TRUE(onCard.is_object());
  EXPECT_EQ(body(onCard), body(open));
  EXPECT_TRUE(Active(onCard, "UpgradePanel/Content"));

  // One above the card drives it north, out of the station: the panel closes.
  const Json away = RunScene("workshop", 320, "upgrade_panel_drag.jsonl", "data");
  ASSERT_TRUE(away.is_object());
  EXPECT_GT(body(away)[2].get<double>() - body(open)[2].get<double>(), 3.0);
  EXPECT_FALSE(Active(away, "UpgradePanel/Content"));
}

}  // namespace
}  // namespace hw
