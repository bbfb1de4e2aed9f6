#include <gtest/gtest.h>

#include "core/BuildingMaterial.h"
#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

TEST(Building, DeliveriesLowerTheStoredCountsAndCompletionComesAfterTheAnimation) {
  SpineWorld w(test::LevelList{{"site", {{"Well", 1, 2}}}});
  w.Prefs().SetInt("RLN", 3);
  w.Boot();
  Building& well = w.Site("Well");
  EXPECT_EQ(well.RemainedMaterials(), 3) << "nothing stored yet: the slot counts";
  EXPECT_FALSE(w.Prefs().HasKey("3_Well_rw"));
  EXPECT_FALSE(well.DeliverMaterial("Brick")) << "a kind the site does not need";
  EXPECT_FALSE(well.DeliverMaterial("wood")) << "keys are case-sensitive";
  EXPECT_TRUE(well.DeliverMaterial("Stone"));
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
  EXPECT_FALSE(w.Prefs().HasKey("3_Well"));
  w.Run(0.6f);
  EXPECT_TRUE(well.Completed());
  EXPECT_EQ(w.Prefs().GetInt("3_Well", -1), 1);
  EXPECT_TRUE(w.Find("Level/Sites/Well/Completed")->ActiveSelf());
  EXPECT_FALSE(w.Find("Level/Sites/Well/Skin")->ActiveSelf());
  EXPECT_TRUE(w.Find("Level/Sites/Well/Green")->ActiveSelf());

  const auto& events = w.GetAnalytics().progression;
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
  EXPECT_TRUE(w.Prefs().HasKey("1_Cabin_start"));
  LevelManager::ForceNextLevel();  // level 2: another scene
  w.game.Frame(0.1f);
  LevelManager::ForcePrevLevel();  // level 1 again
  w.game.Frame(0.1f);
  EXPECT_EQ(w.GetAnalytics().progression.size(), 2u) << "Cabin once at level 1, Well at 2";
}

TEST(Building, StoredCountsOutsideTheSlotRangeAreReadWithinIt) {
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
  EXPECT_EQ(w.Prefs().GetInt("1_Cabin_rw", -1), -1);
}

TEST(Building, OnlyTheSiteThatLeavesOthersOpenGetsItsOwnConfetti) {
  SpineWorld w(test::LevelList{{"two", {{"A", 1}, {"B", 1}}}});
  w.Boot();
  GameObject& confettiA = *w.Find("Level/Sites/A/SiteConfetti");
  GameObject& confettiB = *w.Find("Level/Sites/B/SiteConfetti");
  w.Fill("A");
  w.Run(1.5f);
  EXPECT_FALSE(confettiA.ActiveSelf()) << "1 s after the completion, not before";
  w.Run(0.2f);
  EXPECT_TRUE(confettiA.ActiveSelf());
  w.Fill("B");
  w.Run(3);
  EXPECT_FALSE(confettiB.ActiveSelf()) << "the last site leaves the confetti to the victory";
}

TEST(BuildingMaterial, EachKindNamesItsKeyAndCountsOnItsCounter) {
  SpineWorld w;
  w.Boot();
  Scene& scene = *w.game.ActiveScene();
  GameObject& piece = scene.CreateObject("Pieces");
  const std::pair<BuildingMaterial*, std::pair<const char*, GameResource*>> kinds[] = {
      {piece.AddComponent<WoodData>(), {"Wood", w.assets.woods}},
      {piece.AddComponent<StoneBuildingMaterial>(), {"Stone", w.assets.stones}},
      {piece.AddComponent<WoodPlankMaterial>(), {"WoodPlank", w.assets.woodPlanks}},
      {piece.AddComponent<BrickBuildingMaterial>(), {"Brick", w.assets.bricks}},
  };
  for (const auto& [material, expected] : kinds) {
    EXPECT_STREQ(material->MaterialType(), expected.first);
    EXPECT_EQ(&material->StockCounter(), expected.second) << expected.first;
    EXPECT_EQ(material->requiredCells, 4);
  }
  kinds[0].first->StockCounter().setValue(5);
  EXPECT_EQ(Woods::Value(), 5);
}

}  // namespace
}  // namespace hw
