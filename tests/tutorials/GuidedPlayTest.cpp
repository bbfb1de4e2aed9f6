// A new player who does what the tutorials show (GuidedPlayer: drags towards the 3D arrow,
// cuts in the field it marks, taps where the screen arrow points, and plays as the autopilot
// where no arrow shows) wins every level from a fresh store, and each level scene reached from
// a fresh store with the next-level button; no arrow leaves it waiting a minute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GuidedPlayer.h"
#include "buildings/Building.h"
#include "core/Values.h"
#include "flow/Levels.h"
#include "flow/Screens.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/ShippedSession.h"

namespace hw {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The centre of a button's rectangle on the screen.
glm::vec2 Centre(const GameObject& button) {
  const RectTransform::Frame& f = button.GetComponent<RectTransform>()->GetFrame();
  return glm::vec2(f.toCanvas * glm::vec3(f.rect.Center(), 1.0f)) * f.scale;
}

class GuidedPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    session = test::ShippedSession();
    ASSERT_TRUE(session);
    game().Input().screenSize = {720, 1280};
    // designer mode, as `--designer` sets it: the level jump buttons show
    game().onSceneLoaded.push_back([](Scene& s) { GameplayPanel::SetDesignerMode(s, true); });
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene("boot", errors)) << ::testing::PrintToString(errors);
  }
  void TearDown() override {
    if (session) game().inputStep = nullptr;
  }
  Game& game() { return session->GetGame(); }

  // Frames until `done` or `seconds` of game time; false when the time ran out.
  template <class F>
  bool RunUntil(F&& done, double seconds) {
    const double end = game().TimeExact() + seconds;
    while (!done()) {
      if (game().TimeExact() >= end) return false;
      game().Frame(kDt);
    }
    return true;
  }
  // One tap of the button at `path` of the current scene, once it shows.
  bool TapButton(const std::string& path) {
    const bool shown = RunUntil(
        [&] {
          const GameObject* b = game().ActiveScene()->Find(path);
          return b && b->ActiveInHierarchy();
        },
        10);
    if (!shown) return false;
    const glm::vec2 at = Centre(*game().ActiveScene()->Find(path));
    game().inputStep = [](Game&) {};  // the input as set here, routed to the interface
    InputState& in = game().Input();
    in.pointerPosition = at;
    in.pointerDown = in.pointerPressed = true;
    game().Frame(kDt);
    in.pointerPressed = false;
    in.pointerDown = false;
    in.pointerReleased = true;
    game().Frame(kDt);
    in.pointerReleased = false;
    game().inputStep = nullptr;
    return true;
  }
  // Plays with the guided player until it finishes; its verdict.
  void Play(GuidedPlayer& player, double seconds) {
    game().inputStep = [&player](Game& g) { player.Step(g); };
    ASSERT_TRUE(RunUntil([&] { return player.Finished(); }, seconds))
        << "still playing: " << player.Doing();
    game().inputStep = nullptr;
    EXPECT_FALSE(player.Failed()) << player.Failure();
    EXPECT_LE(player.LongestArrowWait(), 60.0);
    EXPECT_GT(player.GuidedFrames(), 0) << "the arrows steered";
  }

  std::unique_ptr<GameSession> session;
};

TEST_F(GuidedPlay, WinsTheTwelveLevelsFromAFreshStore) {
  GuidedOptions options;
  options.levels = 12;
  GuidedPlayer player(options);
  Play(player, 12 * 600.0);
  EXPECT_EQ(player.LevelsWon(), 12);
  EXPECT_EQ(RealLevelNumber::Value(), 13);
  RecordProperty("longest_arrow_wait", std::to_string(player.LongestArrowWait()));
}

// In designer mode, from a fresh store, the next-level button taken k times (the start screen's tap
// before each) lands on the level scene k + 1 with every tutorial still to do; the guided player
// wins it.
TEST_F(GuidedPlay, WinsEachLevelSceneReachedByTheNextLevelButton) {
  for (int skips = 0; skips < 6; ++skips) {
    SCOPED_TRACE(std::to_string(skips) + " taps of the next-level button");
    if (skips > 0) SetUp();
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance() != nullptr; }, 5));
    for (int i = 0; i < skips; ++i) {
      ASSERT_TRUE(TapButton("Screens/Start/Content"));
      ASSERT_TRUE(TapButton("Screens/Gameplay/Content/NextLevel"));
      ASSERT_TRUE(RunUntil([&] { return LevelNumber::Value() == i + 2; }, 5));
    }
    const std::vector<std::string>& scenes = LevelManager::Instance()->allScenes;
    ASSERT_EQ(game().ActiveScene()->Name(), scenes[static_cast<size_t>(skips)]);
    for (const char* done : {"MineTreesTutorial", "GotoFirstBuildingTutorial"})
      EXPECT_FALSE(game().Prefs().HasKey(done)) << done;
    GuidedOptions options;
    options.levels = 1;
    GuidedPlayer player(options);
    Play(player, 600.0);
    EXPECT_EQ(player.LevelsWon(), 1);
    EXPECT_EQ(RealLevelNumber::Value(), skips + 2);
  }
}

// The trailer's tutorial cut short in workshop gets its second chance in harbour, where the
// upgrades stored for workshop do not count: with the new player's thirty cells it asks for the
// trailer's price there, which the truck can carry, and ends.
TEST_F(GuidedPlay, TheTrailerTutorialsSecondChanceInHarbourEnds) {
  for (const char* done :
       {"MineTreesTutorial", "MineRocksTutorial", "GotoFirstBuildingTutorial",
        "UnlockCarpentryFactoryTutorial", "LoadCarpentryFactoryTutorial", "LoadWoodPlanksTutorial",
        "UnlockBrickFactoryTutorial", "LoadBrickFactoryTutorial", "LoadBricksTutorial",
        "UnlockUpgradeBuildingTutorial", "UpgradePowerTutorial", "UpgradeCapacityTutorial"})
    game().Prefs().SetInt(done, 1);
  game().Prefs().SetInt("RLN", 6);
  std::vector<std::string> errors;
  ASSERT_TRUE(session->StartScene("boot", errors));  // the program started on that store
  ASSERT_TRUE(RunUntil([&] { return GameManager::Instance() != nullptr; }, 5));
  ASSERT_EQ(game().ActiveScene()->Name(), "harbour");
  GuidedOptions options;
  options.levels = 1;
  GuidedPlayer player(options);
  Play(player, 600.0);
  EXPECT_EQ(player.LevelsWon(), 1);
  EXPECT_EQ(game().Prefs().GetInt("UpgradeTrailersTutorial", 0), 1);
}

}  // namespace
}  // namespace hw
