/*
 * Checks how the stored level number picks a scene, how the level buttons move it, and how a
 * finished level is won. A test builds a SpineWorld, puts stored values in Prefs() before Boot(),
 * since booting reads them, then delivers material and steps time with Frame() or Run(). The
 * number under RLN ties the two halves together: it chooses the scene at load, and the win raises
 * it so that the next load plays the following level. Site progress is kept under keys that begin
 * with the level number, such as 1_Cabin. The waits are tuned to the length of a site's
 * completion, so changing one can move a site into another stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

TEST(LevelManager, LevelNPlaysSceneNMinusOneModCount) {
  // With three scenes the index is (level - 1) % 3: level 3 gives 2, lvC, and level 4 gives 3 % 3
  // = 0, lvA again. The level number itself does not wrap, so level 4 stays 4 while it plays the
  // scene of level 1.
  const std::pair<int, const char*> cases[] = {{1, "lvA"}, {2, "lvB"}, {3, "lvC"},
                                               {4, "lvA"}, {6, "lvC"}, {7, "lvA"}};
  for (const auto& [level, scene] : cases) {
    SpineWorld w;
    w.Prefs().SetInt("RLN", level);
    w.Boot();
    EXPECT_EQ(w.ActiveName(), scene) << "level " << level;
    EXPECT_EQ(LevelNumber::Value(), level);
    EXPECT_EQ(RealLevelNumber::Value(), level);
  }
  for (int level : {0, 1, 2, 3, 4, 5, 6, 100})
    EXPECT_EQ(LevelManager::SceneIndex(level, 3), level < 1 ? -1 : (level - 1) % 3) << level;
  // With no scenes there is no index to give, and a remainder by zero would be undefined, so the
  // answer is -1 here too.
  EXPECT_EQ(LevelManager::SceneIndex(1, 0), -1);
}

// A stored number below 1 would keep the game in the boot scene for good: it plays level 1,
// says so once, and the store gets 1 back.
TEST(LevelManager, AStoredNumberBelowOnePlaysLevelOneAndAnEmptyListLoadsNothing) {
  // The smallest int is among the cases because level - 1 would overflow there; the number has to
  // be repaired before an index is worked out from it.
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
  // With no scene to load, the game stays in the boot scene. No level number is stored in this
  // world, so the one logged line is about the list and not about a number below 1.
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
  // ForceNextLevel raises the number before loading, so 3 becomes 4 and wraps to lvA. NextLevel
  // loads by the number as stored, because the win has already raised it; raising it again would
  // skip a level. ForcePrevLevel at 1 still answers true and loads lvA.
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

// The Cabin of lvA needs three wood. Two deliveries leave 1 to bring and put lastWoodIndex at 2,
// the next empty slot, counted from 0; the reloaded scene must rebuild the same state from the
// store.
TEST(LevelManager, RestartingKeepsTheStoredSiteProgress) {
  SpineWorld w;
  w.Boot();
  ASSERT_TRUE(w.Site("Cabin").DeliverMaterial("Wood"));
  ASSERT_TRUE(w.Site("Cabin").DeliverMaterial("Wood"));
  ASSERT_TRUE(LevelManager::RestartLevel());
  w.game.Frame(0.1f);
  EXPECT_EQ(w.ActiveName(), "lvA");
  // Looked up after the restart, so that the checks read the Building of the reloaded scene.
  Building& cabin = w.Site("Cabin");
  EXPECT_EQ(cabin.RemainedWoods(), 1);
  EXPECT_EQ(cabin.lastWoodIndex, 2);
  EXPECT_TRUE(w.Find("Level/Sites/Cabin/Skin/Wood1")->ActiveSelf()) << "a filled slot stays";
  EXPECT_FALSE(w.Find("Level/Sites/Cabin/Skin/Wood2")->ActiveSelf()) << "an empty slot hides";
}

TEST(GameManager, TheWinRaisesTheLevelOnceStagesTheShotAndShowsVictoryFiveSecondsLater) {
  SpineWorld w;
  w.Boot();
  GameObject& rig = *w.Find("Level/CameraRig");
  GameObject& confetti = *w.Find("Level/Confetti");
  GameObject& camera = *w.Find("Level/CameraRig/VictoryCamera");
  EXPECT_FALSE(confetti.ActiveSelf());
  w.Fill("Cabin");
  EXPECT_FALSE(w.Site("Cabin").Completed()) << "complete only at the end of the completion";

  // Both waiting loops share this counter, so a win that does not come ends in failed checks and
  // not in an endless loop: the limit is 100 for the win and 200 in all for the panel.
  int frames = 0;
  while (!w.assets.prepareToVictory->Active() && frames++ < 100) w.game.Frame(0.1f);
  // Read right after the winning frame; the confetti, orbit and panel times below are measured
  // from here.
  const float wonAt = w.game.Time();
  EXPECT_TRUE(w.Site("Cabin").Completed());
  EXPECT_NEAR(wonAt, 0.2f + 0.6f + 0.1f, 1e-4f) << "the frame after the completion ends";
  EXPECT_EQ(w.Prefs().GetInt("RLN"), 2) << "stored the moment the level is won";
  EXPECT_EQ(LevelNumber::Value(), 1) << "the scene keeps addressing the level being played";
  EXPECT_TRUE(camera.ActiveSelf());
  EXPECT_EQ(w.Manager().VictoryLookAt(), w.Find("Level/Sites/Cabin"));
  const glm::vec3 site = w.Find("Level/Sites/Cabin")->transform().Position();
  EXPECT_FLOAT_EQ(rig.transform().Position().x, site.x);
  EXPECT_FLOAT_EQ(rig.transform().Position().y, 30.0f) << "the rig keeps its height";
  EXPECT_FLOAT_EQ(rig.transform().Position().z, site.z);
  EXPECT_EQ(confetti.transform().Position(), w.Find("Level/Sites")->transform().Position())
      << "confetti goes to the site's parent";
  EXPECT_FALSE(confetti.ActiveSelf());

  // At 0.4 s it is still too early, and the single frame that follows reaches 0.5 s. Checking both
  // sides pins the delay to one frame.
  w.Run(0.4f);
  EXPECT_FALSE(confetti.ActiveSelf());
  w.game.Frame(0.1f);
  EXPECT_TRUE(confetti.ActiveSelf()) << "0.5 s after the win";

  // Orbit: 2 degrees per 0.1 s frame, counting the frame of the win.
  const glm::vec3 forward = rig.transform().Forward();
  // atan2(x, z) gives the turn about the vertical axis, 0 when facing +z. The game is 0.5 s past
  // the win here, so the expected turn is 20 * (0.5 + 0.1) = 12 degrees, six frames of 2.
  const float degrees = glm::degrees(std::atan2(forward.x, forward.z));
  EXPECT_NEAR(degrees, 20.0f * (w.game.Time() - wonAt + 0.1f), 1e-2f);

  while (!w.assets.victoryPanel->Active() && frames++ < 200) w.game.Frame(0.1f);
  EXPECT_NEAR(w.game.Time() - wonAt, 5.0f, 1e-3f);
  EXPECT_EQ(w.Prefs().GetInt("RLN"), 2) << "raised once although the check runs every frame";

  EXPECT_TRUE(LevelManager::NextLevel());
  w.game.Frame(0.1f);
  EXPECT_EQ(w.ActiveName(), "lvB");
  EXPECT_EQ(LevelNumber::Value(), 2);
  EXPECT_FALSE(w.assets.prepareToVictory->Active());
}

// Level 4 plays lvA again but reads keys that start with 4_, so the completed 1_Cabin does not
// count and all three wood are owed. Without the number in the key, a replayed scene would be won
// at once.
TEST(GameManager, AReplayedSceneStartsItsSitesEmptyUnderTheNewNumber) {
  SpineWorld w;
  w.Prefs().SetInt("1_Cabin", 1);
  w.Prefs().SetInt("1_Cabin_rw", 0);
  w.Prefs().SetInt("RLN", 4);
  w.Boot();
  EXPECT_EQ(w.ActiveName(), "lvA");
  EXPECT_FALSE(w.Site("Cabin").Completed());
  EXPECT_EQ(w.Site("Cabin").RemainedWoods(), 3);
  w.Run(1);
  EXPECT_FALSE(w.assets.prepareToVictory->Active());
}

// Completion is read back from the store, so no delivery is needed: the win comes within Boot()
// and raises the unset number, which counts as 1, to 2.
TEST(GameManager, ALevelWhoseSitesAreAllCompleteWinsInItsFirstFrame) {
  SpineWorld w;
  w.Prefs().SetInt("1_Cabin", 1);
  w.Boot();
  EXPECT_TRUE(w.assets.prepareToVictory->Active());
  EXPECT_EQ(w.Prefs().GetInt("RLN"), 2);
}

TEST(GameManager, TheLastBuildingFollowsTheSiteCompletedLast) {
  // Three sites of one wood each; `fill` lists what is delivered, with a pause of `gap` seconds
  // between deliveries; `last` is the site the manager follows once the deliveries are done.
  struct Case {
    std::vector<std::string> fill;
    float gap;
    const char* last;
    const char* why;
  };
  // In the last case the runs and the final frame add up to 0.7 s since A's delivery, 0.5 s since
  // B's and 0.3 s since C's. A has completed by then and B has not, so B is followed.
  const Case cases[] = {
      {{"B"}, 1.0f, "A", "completing another site leaves it"},
      {{"A"}, 1.0f, "B", "completing it moves it to the first site still needing material"},
      {{"B", "A"}, 1.0f, "C", "the first needing material, past completed ones"},
      {{"A", "B", "C"}, 0.2f, "B", "all delivered: the first still completing"},
  };
  for (const Case& c : cases) {
    SpineWorld w(test::LevelList{{"three", {{"A", 1}, {"B", 1}, {"C", 1}}}});
    w.Boot();
    EXPECT_EQ(w.Manager().LastBuilding(), &w.Site("A"));
    for (const std::string& site : c.fill) {
      w.Fill(site);
      w.Run(c.gap);
    }
    w.game.Frame(0.1f);  // the manager sees the last completion in the frame after it
    EXPECT_EQ(w.Manager().LastBuilding(), &w.Site(c.last)) << c.why;
  }
}

// The stored completion decides, not the counts: A still reports 1 material to bring, and a choice
// by counts alone would pick it as the first site in need.
TEST(GameManager, TheLastBuildingPassesOverACompleteSiteWhoseCountsSayOtherwise) {
  SpineWorld w(test::LevelList{{"two", {{"A", 1}, {"B", 1}}}});
  w.Prefs().SetInt("1_A", 1);  // complete, its counts never stored (or slots added since)
  w.Boot();
  EXPECT_EQ(w.Site("A").RemainedMaterials(), 1);
  EXPECT_EQ(w.Manager().LastBuilding(), &w.Site("B"));
}

TEST(GameManager, TheVictoryShotShowsTheSiteCompletedLastWhenTheOthersAreStillCompleting) {
  SpineWorld w(test::LevelList{{"two", {{"A", 1}, {"B", 1}}}});
  w.Boot();
  w.Fill("A");
  w.Run(0.3f);
  w.Fill("B");  // A completes while B, fully delivered, is still in its completion
  // A is now 0.7 s past its delivery and B 0.4 s, which is the window the checks below need: one
  // site complete, the other delivered but not yet complete.
  w.Run(0.4f);
  ASSERT_TRUE(w.Site("A").Completed());
  ASSERT_FALSE(w.Site("B").Completed());
  EXPECT_EQ(w.Manager().RemainedBuildings(), 1);
  EXPECT_EQ(w.Manager().LastBuilding(), &w.Site("B"));
  w.Run(1);
  EXPECT_TRUE(w.assets.prepareToVictory->Active());
  EXPECT_EQ(w.Manager().VictoryLookAt(), w.Find("Level/Sites/B"));
}

// With no sites the number of unfinished ones is zero from the start, which must not be taken for
// a win.
TEST(GameManager, ALevelWithoutSitesIsLoggedAndNeverWon) {
  SpineWorld w(test::LevelList{{"bare", {}}});
  w.Boot();
  w.Run(2);
  EXPECT_FALSE(w.assets.prepareToVictory->Active());
  // The default of 1 covers a key that was not written, so this fails only if a different number
  // was stored.
  EXPECT_EQ(w.Prefs().GetInt("RLN", 1), 1);
  ASSERT_EQ(w.GetLog().lines.size(), 1u);
  EXPECT_NE(w.GetLog().lines[0].find("no active construction site"), std::string::npos);
}

}  // namespace
}  // namespace hw
