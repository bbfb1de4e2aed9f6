/*
 * Checks how the stored level number picks the scene to play, and how a timeline follows the
 * animator state that starts it. The level tests write the number under RLN, boot a small world
 * whose list holds lvA, lvB and lvC, then compare the active scene with the store and the two
 * level counters. They also cover numbers below 1, an empty scene list, the level buttons and a
 * restart in the middle of a site. The timeline tests drive the behaviour once through an
 * animator's states and once by a direct call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flow/Levels.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Timeline.h"
#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

TEST(LevelManager, LevelNPlaysSceneNMinusOneModCount) {
  // With three scenes the index is (level - 1) % 3: level 6 gives 5 % 3 = 2, so lvC, and level 7
  // gives 6 % 3 = 0, back to lvA.
  const std::pair<int, const char*> cases[] = {{1, "lvA"}, {2, "lvB"}, {3, "lvC"},
                                               {4, "lvA"}, {6, "lvC"}, {7, "lvA"}};
  for (const auto& [level, scene] : cases) {
    SpineWorld w;
    // The number has to be in the store before Boot, which chooses the scene from it.
    w.Prefs().SetInt("RLN", level);
    w.Boot();
    EXPECT_EQ(w.ActiveName(), scene) << "level " << level;
    EXPECT_EQ(LevelNumber::Value(), level);
    EXPECT_EQ(RealLevelNumber::Value(), level);
  }
  for (int level : {0, 1, 2, 3, 4, 5, 6, 100})
    EXPECT_EQ(LevelManager::SceneIndex(level, 3), level < 1 ? -1 : (level - 1) % 3) << level;
  // An empty list must be caught before the modulo, which would divide by zero.
  EXPECT_EQ(LevelManager::SceneIndex(1, 0), -1);
}

// A stored number below 1 would keep the game in the boot scene for good: it plays level 1,
// says so once, and the store gets 1 back.
TEST(LevelManager, AStoredNumberBelowOnePlaysLevelOneAndAnEmptyListLoadsNothing) {
  // The lowest int is here because subtracting 1 from it overflows, so the range check has to come
  // before the subtraction.
  for (int level : {0, -2, std::numeric_limits<int>::min()}) {
    SpineWorld w;
    w.Prefs().SetInt("RLN", level);
    w.Boot();
    EXPECT_EQ(w.ActiveName(), "lvA") << level;
    EXPECT_EQ(RealLevelNumber::Value(), 1);
    EXPECT_EQ(LevelNumber::Value(), 1);
    ASSERT_EQ(w.GetLog().lines.size(), 1u) << level;
    EXPECT_NE(w.GetLog().lines[0].find("the stored level number " + std::to_string(level) +
                                       " (RLN) is below 1; it is read as 1"),
              std::string::npos)
        << w.GetLog().lines[0];
    EXPECT_EQ(w.Prefs().GetInt("RLN"), 1);
    w.Prefs().SetInt("RLN", level);  // broken again within the run: repaired, not logged again
    w.Boot();
    EXPECT_EQ(w.ActiveName(), "lvA") << level;
    EXPECT_EQ(w.GetLog().lines.size(), 1u) << level;
    EXPECT_EQ(w.Prefs().GetInt("RLN"), 1);
  }
  SpineWorld empty(test::LevelList{});
  empty.Boot();
  EXPECT_EQ(empty.ActiveName(), "boot");
  ASSERT_EQ(empty.GetLog().lines.size(), 1u);
  EXPECT_NE(empty.GetLog().lines[0].find("allScenes is empty"), std::string::npos);
}

TEST(LevelManager, TheLevelButtonsMoveTheNumberButNeverBelowOne) {
  struct Case {
    int from;
    bool (*button)();
    int to;
    const char* scene;
  };
  // Only the Force buttons change the number: 3 goes to 4, which wraps to lvA, while NextLevel
  // replays the stored 2. Going back from 1 stays at 1.
  const Case cases[] = {
      {1, &LevelManager::ForcePrevLevel, 1, "lvA"},
      {3, &LevelManager::ForcePrevLevel, 2, "lvB"},
      {3, &LevelManager::ForceNextLevel, 4, "lvA"},
      {2, &LevelManager::NextLevel, 2, "lvB"},
  };
  for (const Case& c : cases) {
    SpineWorld w;
    w.Prefs().SetInt("RLN", c.from);
    w.Boot();
    EXPECT_TRUE(c.button());
    w.game.Frame(0.1f);
    EXPECT_EQ(w.Prefs().GetInt("RLN"), c.to) << "from " << c.from;
    EXPECT_EQ(w.ActiveName(), c.scene) << "from " << c.from;
    EXPECT_EQ(LevelNumber::Value(), c.to) << "from " << c.from;
  }
}

TEST(LevelManager, RestartingKeepsTheStoredSiteProgress) {
  SpineWorld w;
  w.Boot();
  ASSERT_TRUE(w.Site("Cabin").DeliverMaterial("Wood"));
  ASSERT_TRUE(w.Site("Cabin").DeliverMaterial("Wood"));
  ASSERT_TRUE(LevelManager::RestartLevel());
  w.game.Frame(0.1f);
  EXPECT_EQ(w.ActiveName(), "lvA");
  // The site is looked up again because the restart loads the scene anew. One wood is left after
  // two deliveries, so the next slot to fill is index 2.
  Building& cabin = w.Site("Cabin");
  EXPECT_EQ(cabin.RemainedWoods(), 1);
  EXPECT_EQ(cabin.lastWoodIndex, 2);
  EXPECT_TRUE(w.Find("Level/Sites/Cabin/Skin/Wood1")->ActiveSelf()) << "a filled slot stays";
  EXPECT_FALSE(w.Find("Level/Sites/Cabin/Skin/Wood2")->ActiveSelf()) << "an empty slot hides";
}

// A state machine with the states "A" (default) and "B"; B plays a timeline while active.
struct Timelines : ::testing::Test {
  // Members initialise in declaration order, so the game must stay above the scene and the assets
  // created in it.
  Game game;
  Scene& scene = game.NewScene("timelines");
  Timeline* timeline = test::AddAsset<Timeline>(game, "Intro");
  PlayTimeline* behaviour = test::AddAsset<PlayTimeline>(game, "PlayIntro");
  AnimatorController* controller = test::AddAsset<AnimatorController>(game, "Machine");
  Animator* anim = nullptr;

  void SetUp() override {
    behaviour->timeline = timeline;
    AnimatorState a, b;
    a.name = "A";
    b.name = "B";
    b.behaviours.push_back(behaviour);
    // The list copies both states, so the behaviour has to be attached to b before this line.
    controller->states = {a, b};
    anim = scene.CreateObject("Machine").AddComponent<Animator>();
    anim->SetController(controller);
  }
};

TEST_F(Timelines, AGraphPlaysWhileTheStateIsActiveAndNeverOutlivesIt) {
  anim->Play("B");
  EXPECT_TRUE(anim->PlaysTimeline());
  anim->Play("B");  // entered again without an exit: a new graph in place of the first
  EXPECT_TRUE(anim->PlaysTimeline());
  anim->Play("A");  // left: destroyed
  EXPECT_FALSE(anim->PlaysTimeline());
  anim->Play("B");  // entered again: a new one
  EXPECT_TRUE(anim->PlaysTimeline());
}

TEST(PlayTimelineGraph, IsBuiltAsTheStateAsksAndDrivesNothingOnceItsStateMachineIsGone) {
  Game game;
  Scene& scene = game.NewScene("graph");
  Timeline timeline;
  PlayTimeline behaviour;
  behaviour.timeline = &timeline;
  Animator& anim = *scene.CreateObject("Machine").AddComponent<Animator>();
  behaviour.OnStateEnter(anim, {});
  EXPECT_TRUE(behaviour.Graph().IsPlaying());
  EXPECT_EQ(behaviour.Output().Name(), "animation");
  EXPECT_EQ(behaviour.Output().Target(), &anim);
  // The behaviour outlives the animator here, so its output must let go of the target instead of
  // keeping a dangling pointer.
  scene.DestroyImmediate(anim.gameObject());
  EXPECT_FALSE(behaviour.Output().IsValid());
  EXPECT_EQ(behaviour.Output().Target(), nullptr);
}

}  // namespace
}  // namespace hw
