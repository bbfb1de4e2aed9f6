/*
 * Checks construction sites and the win check that watches them, by running whole small worlds
 * frame by frame. A test seeds the preference store, boots the world, delivers material and runs
 * time on, then reads the result from the store, the scene objects and the recorded events.
 * Seeding has to come before the boot, because the sites and the manager take their starting state
 * from the store. State passes from a delivery to the stored count, then to a timed completion,
 * then to the stored flag, and the manager turns the last completed site into a win and a raised
 * level number. Keys begin with the level number, which is not the same thing as the scene.
 */
#include <gtest/gtest.h>

#include "buildings/Building.h"
#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

TEST(Building, DeliveriesLowerTheStoredCountsAndCompletionComesAfterTheAnimation) {
  SpineWorld w(test::LevelList{{"site", {{"Well", 1, 2}}}});
  // With a single scene in the list, level number 3 still prefixes the keys (3_Well_rs) and labels
  // the events (Level_3).
  w.Prefs().SetInt("RLN", 3);
  w.Boot();
  Building& well = w.Site("Well");
  EXPECT_EQ(well.RemainedMaterials(), 3) << "nothing stored yet: the slot counts";
  EXPECT_FALSE(w.Prefs().HasKey("3_Well_rw"));
  EXPECT_FALSE(well.DeliverMaterial("Brick")) << "a kind the site does not need";
  EXPECT_FALSE(well.DeliverMaterial("wood")) << "keys are case-sensitive";
  EXPECT_TRUE(well.DeliverMaterial("Stone"));
  // One of two stones is delivered, so 1 is left and the first stone model shows while the second
  // stays hidden. The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(w.Prefs().GetInt("3_Well_rs", -1), 1);
  EXPECT_TRUE(w.Find("Level/Sites/Well/Skin/Stone0")->ActiveSelf());
  EXPECT_FALSE(w.Find("Level/Sites/Well/Skin/Stone1")->ActiveSelf());
  EXPECT_TRUE(well.DeliverMaterial("Wood"));
  EXPECT_FALSE(well.DeliverMaterial("Wood")) << "all wood delivered";
  EXPECT_EQ(w.Prefs().GetInt("3_Well_rw", -1), 0);
  EXPECT_TRUE(well.DeliverMaterial("Stone"));
  EXPECT_EQ(well.RemainedMaterials(), 0);
  EXPECT_FALSE(well.Completed());
  EXPECT_TRUE(well.IsCompleting());
  // At this point the counts are stored as 0 but the completion flag is not written. A session
  // that ends here leaves exactly that state, and the site has to finish by itself at the next
  // start.
  EXPECT_FALSE(w.Prefs().HasKey("3_Well"));
  w.Run(0.6f);
  EXPECT_TRUE(well.Completed());
  EXPECT_EQ(w.Prefs().GetInt("3_Well", -1), 1);
  EXPECT_TRUE(w.Find("Level/Sites/Well/Completed")->ActiveSelf());
  EXPECT_FALSE(w.Find("Level/Sites/Well/Skin")->ActiveSelf());
  EXPECT_TRUE(w.Find("Level/Sites/Well/Green")->ActiveSelf());

  const auto& events = w.GetAnalytics().progression;
  // Three accepted and three refused deliveries leave just two events: one for the start, one for
  // the completion.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].status, ProgressionStatus::Start);
  EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
  for (const auto& e : events) {
    EXPECT_EQ(e.label1, "Level_3");
    EXPECT_EQ(e.label2, "Building_Well");
    EXPECT_EQ(e.score, 0);
  }
}

TEST(Building, TheStartEventIsSentOncePerSiteAndLevelNumber) {
  SpineWorld w;
  w.Boot();
  LevelManager::RestartLevel();
  w.Run(0.2f);
  EXPECT_EQ(w.GetAnalytics().progression.size(), 1u);
  // This stored key is what outlasts a reload of the scene. Restarting level 1, or coming back to
  // it from level 2, finds the key and sends no second start event.
  EXPECT_TRUE(w.Prefs().HasKey("1_Cabin_start"));
  LevelManager::ForceNextLevel();  // level 2: another scene
  w.game.Frame(0.1f);
  LevelManager::ForcePrevLevel();  // level 1 again
  w.game.Frame(0.1f);
  EXPECT_EQ(w.GetAnalytics().progression.size(), 2u) << "Cabin once at level 1, Well at 2";
}

TEST(Building, StoredCountsOutsideTheSlotRangeAreReadWithinIt) {
  // Pairs of stored count and count read, for a site with 3 wood slots. 99 is cut to 3, so the
  // index of placed logs is 3 - 3 = 0; -3 is raised to 0, which gives index 3, with all logs
  // placed.
  const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {2, 2}, {99, 3}};
  for (const auto& [stored, read] : cases) {
    SpineWorld w;
    w.Prefs().SetInt("1_Cabin_rw", stored);
    w.Boot();
    Building& cabin = w.Site("Cabin");
    EXPECT_EQ(cabin.RemainedWoods(), read) << "stored " << stored;
    EXPECT_EQ(cabin.lastWoodIndex, 3 - read) << "stored " << stored;
    EXPECT_EQ(w.Prefs().GetInt("1_Cabin_rw"), stored) << "reading changes nothing stored";
  }
}

// With nothing left to deliver, no delivery can set off the completion, so the site has to begin
// it at its start. The 0.7 s cover the 0.6 s completion and one more frame in which the manager
// sees it.
TEST(Building, ASiteWithoutSlotsOrWithEverythingDeliveredCompletesAtItsStart) {
  for (bool noSlots : {true, false}) {
    SpineWorld w(test::LevelList{{"site", {{"Shed", noSlots ? 0 : 2}}}});
    if (!noSlots) w.Prefs().SetInt("1_Shed_rw", 0);  // the program ended during the completion
    w.Boot();
    EXPECT_TRUE(w.Site("Shed").IsCompleting()) << noSlots;
    w.Run(0.7f);
    EXPECT_TRUE(w.Site("Shed").Completed()) << noSlots;
    EXPECT_TRUE(w.assets.prepareToVictory->Active()) << noSlots;
  }
}

TEST(Building, ACompletedSiteShowsItsFinishedModelAndTakesNothing) {
  SpineWorld w;
  w.Prefs().SetInt("1_Cabin", 1);
  w.Boot();
  Building& cabin = w.Site("Cabin");
  EXPECT_TRUE(w.Find("Level/Sites/Cabin/Completed")->ActiveSelf());
  EXPECT_TRUE(w.Find("Level/Sites/Cabin/Green")->ActiveSelf());
  EXPECT_FALSE(w.Find("Level/Sites/Cabin/Skin")->ActiveSelf());
  EXPECT_FALSE(w.Find("Level/Sites/Cabin/UI")->ActiveSelf());
  EXPECT_FALSE(cabin.DeliverMaterial("Wood"));
  // The count key was absent before the refused delivery and still is, so the refusal wrote
  // nothing.
  EXPECT_EQ(w.Prefs().GetInt("1_Cabin_rw", -1), -1);
}

TEST(Building, OnlyTheSiteThatLeavesOthersOpenGetsItsOwnConfetti) {
  SpineWorld w(test::LevelList{{"two", {{"A", 1}, {"B", 1}}}});
  w.Boot();
  GameObject& confettiA = *w.Find("Level/Sites/A/SiteConfetti");
  GameObject& confettiB = *w.Find("Level/Sites/B/SiteConfetti");
  w.Fill("A");
  // The completion takes 0.6 s and the confetti follows 1 s later, at 1.6 s: still hidden at 1.5
  // s, shown at 1.7 s.
  w.Run(1.5f);
  EXPECT_FALSE(confettiA.ActiveSelf()) << "1 s after the completion, not before";
  w.Run(0.2f);
  EXPECT_TRUE(confettiA.ActiveSelf());
  w.Fill("B");
  w.Run(3);
  EXPECT_FALSE(confettiB.ActiveSelf()) << "the last site leaves the confetti to the victory";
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

  // The frame counter keeps a win that never comes from hanging the test. The later wait for the
  // victory panel goes on with the same counter, up to 200.
  int frames = 0;
  while (!w.assets.prepareToVictory->Active() && frames++ < 100) w.game.Frame(0.1f);
  const float wonAt = w.game.Time();
  EXPECT_TRUE(w.Site("Cabin").Completed());
  // 0.2 s up to the delivery, 0.6 s of completion and one 0.1 s frame: the win comes at 0.9 s.
  EXPECT_NEAR(wonAt, 0.2f + 0.6f + 0.1f, 1e-4f) << "the frame after the completion ends";
  EXPECT_EQ(w.Prefs().GetInt("RLN"), 2) << "stored the moment the level is won";
  EXPECT_EQ(LevelNumber::Value(), 1) << "the scene keeps addressing the level being played";
  EXPECT_TRUE(camera.ActiveSelf());
  EXPECT_EQ(w.Manager().VictoryLookAt(), w.Find("Level/Sites/Cabin"));
  const glm::vec3 site = w.Find("Level/Sites/Cabin")->transform().Position();
  EXPECT_FLOAT_EQ(rig.transform().Position().x, site.x);
  EXPECT_FLOAT_EQ(rig.transform().Position().y, 30.0f) << "the rig keeps its height";
  EXPECT_FLOAT_EQ(rig.transform().Position().z, site.z);
  EXPECT_EQ(confetti.transform().Position(), site) << "confetti goes over the site itself";
  // The site stands away from its parent object, so confetti placed at the parent would be caught
  // here.
  EXPECT_NE(confetti.transform().Position(), w.Find("Level/Sites")->transform().Position());
  EXPECT_FALSE(confetti.ActiveSelf());

  w.Run(0.4f);
  EXPECT_FALSE(confetti.ActiveSelf());
  w.game.Frame(0.1f);
  EXPECT_TRUE(confetti.ActiveSelf()) << "0.5 s after the win";

  // Orbit: 2 degrees per 0.1 s frame, counting the frame of the win.
  const glm::vec3 forward = rig.transform().Forward();
  // The heading around the vertical axis, 0 when facing +z. Five frames after the win it is 20 *
  // (0.5 + 0.1) = 12 degrees, as the frame of the win already turns the rig once.
  const float degrees = glm::degrees(std::atan2(forward.x, forward.z));
  EXPECT_NEAR(degrees, 20.0f * (w.game.Time() - wonAt + 0.1f), 1e-2f);

  while (!w.assets.victoryPanel->Active() && frames++ < 200) w.game.Frame(0.1f);
  EXPECT_NEAR(w.game.Time() - wonAt, 5.0f, 1e-3f);
  EXPECT_EQ(w.Prefs().GetInt("RLN"), 2) << "raised once although the check runs every frame";

  // The stored number was raised at the win, so moving on must not raise it again: the number in
  // use goes from 1 to 2 with the new scene.
  EXPECT_TRUE(LevelManager::NextLevel());
  w.game.Frame(0.1f);
  EXPECT_EQ(w.ActiveName(), "lvB");
  EXPECT_EQ(LevelNumber::Value(), 2);
  EXPECT_FALSE(w.assets.prepareToVictory->Active());
}

// Level 4 plays scene lvA again, but its sites look for keys starting with 4_. The finished Cabin
// stored under 1_ therefore counts for nothing, and all 3 logs are needed.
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

// The win depends on the state of the sites, not on seeing one complete during play, so a level
// reopened with its flags set is won without a delivery.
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
  // In the last row the deliveries fall at 0, 0.2 and 0.4 s, and the check comes at 0.7 s. A
  // completed at 0.6 s, B is due at 0.8 s and C at 1.0 s, so B is the first one still completing.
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

TEST(GameManager, TheLastBuildingPassesOverACompleteSiteWhoseCountsSayOtherwise) {
  SpineWorld w(test::LevelList{{"two", {{"A", 1}, {"B", 1}}}});
  w.Prefs().SetInt("1_A", 1);  // complete, its counts never stored (or slots added since)
  w.Boot();
  // The count still says one log is missing, so a choice made by counts alone would stop at A, the
  // first in the list. The completion flag has to outrank the counts.
  EXPECT_EQ(w.Site("A").RemainedMaterials(), 1);
  EXPECT_EQ(w.Manager().LastBuilding(), &w.Site("B"));
}

TEST(GameManager, TheVictoryShotShowsTheSiteCompletedLastWhenTheOthersAreStillCompleting) {
  SpineWorld w(test::LevelList{{"two", {{"A", 1}, {"B", 1}}}});
  w.Boot();
  w.Fill("A");
  // A is filled at 0 s and B at 0.3 s, so A completes at 0.6 s and B at 0.9 s. The checks at 0.7 s
  // fall between the two, when one building remains and the manager has moved from A to B.
  w.Run(0.3f);
  w.Fill("B");  // A completes while B, fully delivered, is still in its completion
  w.Run(0.4f);
  ASSERT_TRUE(w.Site("A").Completed());
  ASSERT_FALSE(w.Site("B").Completed());
  EXPECT_EQ(w.Manager().RemainedBuildings(), 1);
  EXPECT_EQ(w.Manager().LastBuilding(), &w.Site("B"));
  w.Run(1);
  EXPECT_TRUE(w.assets.prepareToVictory->Active());
  EXPECT_EQ(w.Manager().VictoryLookAt(), w.Find("Level/Sites/B"));
}

// An empty list of sites must not pass for a list in which all are complete, or the level would be
// won at once. Two seconds of frames leave a single log line, so the message is not repeated per
// frame.
TEST(GameManager, ALevelWithoutSitesIsLoggedAndNeverWon) {
  SpineWorld w(test::LevelList{{"bare", {}}});
  w.Boot();
  w.Run(2);
  EXPECT_FALSE(w.assets.prepareToVictory->Active());
  EXPECT_EQ(w.Prefs().GetInt("RLN", 1), 1);
  ASSERT_EQ(w.GetLog().lines.size(), 1u);
  EXPECT_NE(w.GetLog().lines[0].find("no active construction site"), std::string::npos);
}

}  // namespace
}  // namespace hw
