// The upgrade tutorials: the 3D arrow at the station and the screen arrow on the panel's button
// as the panel opens and closes, their end at their own purchase, and their passing over where
// an object they use is missing.
#include <gtest/gtest.h>

#include <functional>

#include "tutorials/Factories.h"
#include "tutorials/FirstSteps.h"
#include "tutorials/Tutorial.h"
#include "tutorials/TutorialYard.h"
#include "tutorials/UpgradeTutorial.h"

namespace hw {
namespace {

using test::TutorialYard;

glm::vec3 PointOf(const GameObject* point) {
  return point->transform().Position();
}

struct Upgrade {
  const char* key;
  int wood;
  std::function<UpgradeTutorial&(TutorialYard&)> add;
  void (UpgradeBuildingPanel::*buy)();
  Ref<GameObject> UpgradeBuildingPanel::*point;
  std::function<void()> buyAnother;  // another upgrade's level changes
};

const Upgrade kUpgrades[] = {
    {"UpgradePowerTutorial", 20,
     [](TutorialYard& y) -> UpgradeTutorial& { return y.AddTutorial<UpgradePowerTutorial>("U"); },
     &UpgradeBuildingPanel::MorePower, &UpgradeBuildingPanel::powerTutorialArrowPos,
     [] { TruckSpecs::SetTrailersCount(TruckSpecs::TrailersCount() + 1); }},
    {"UpgradeCapacityTutorial", 30,
     [](TutorialYard& y) -> UpgradeTutorial& {
       return y.AddTutorial<UpgradeCapacityTutorial>("U");
     },
     &UpgradeBuildingPanel::MoreCapacity, &UpgradeBuildingPanel::capacityTutorialArrowPos,
     [] { TruckSpecs::SetBladesPower(TruckSpecs::BladesPower() + 1); }},
    {"UpgradeTrailersTutorial", 50,
     [](TutorialYard& y) -> UpgradeTutorial& {
       return y.AddTutorial<UpgradeTrailersTutorial>("U");
     },
     &UpgradeBuildingPanel::AddTrailer, &UpgradeBuildingPanel::trailersTutorialArrowPos,
     [] { TruckSpecs::SetBladesPower(TruckSpecs::BladesPower() + 1); }},
};

// A yard with the station (unlocked), its panel, a jungle and the chain MineTrees,
// UnlockUpgradeBuilding (both stored as done) and the upgrade tutorial of `u`.
TutorialYard::Station AddUpgradeChain(TutorialYard& y, const Upgrade& u) {
  y.assets.truckSpecs->maxTrailersCount = 3;
  y.assets.truckSpecs->maxTrailersCapacity = 55;
  y.assets.truckSpecs->maxBladesPower = 2;
  y.AddArea<JungleData>("Jungle", {-20, 0, 20});
  TutorialYard::Station station = y.AddStation();
  y.AddTutorial<MineTreesTutorial>("MineTrees");
  y.AddTutorial<UnlockUpgradeBuildingTutorial>("UnlockUpgrade");
  y.Prefs().SetInt("MineTreesTutorial", 1);
  y.Prefs().SetInt("UnlockUpgradeBuildingTutorial", 1);
  u.add(y);
  return station;
}

// With enough wood, opening the panel swaps the 3D arrow for the screen arrow over this
// upgrade's button (the guide line left where it was); closing it swaps them back. Another
// upgrade bought meanwhile changes nothing; buying this one ends the tutorial with both arrows
// hidden.
TEST(UpgradeTutorials, SwitchArrowsAsThePanelOpensAndClosesAndEndAtTheirOwnPurchase) {
  for (const Upgrade& u : kUpgrades) {
    TutorialYard y({2, 30, 0});
    TutorialYard::Station st = AddUpgradeChain(y, u);
    const glm::vec3 stationPoint = PointOf(st.house->tutorialArrowPos.get());
    auto* screenRect = y.screenArrow->GetComponent<RectTransform>();
    auto* buttonPoint = ((*st.panel).*u.point)->GetComponent<RectTransform>();
    auto* screenAnimator = y.screenArrow->GetComponent<Animator>();
    y.Go();
    EXPECT_NE(y.ArrowAt(), stationPoint) << u.key << ": to the trees for wood first";
    y.LoadArrived(60);
    y.Load(1);
    y.Frames(2);
    EXPECT_TRUE(y.ArrowShown()) << u.key;
    EXPECT_EQ(y.ArrowAt(), stationPoint) << u.key;
    EXPECT_FALSE(y.screenArrow->ActiveSelf()) << u.key;

    for (int visit = 0; visit < 2; ++visit) {
      y.Enter(st.house->carriageTrigger.get());
      const glm::vec3 guide = y.GuideAt();
      y.Frames(1);
      ASSERT_TRUE(st.panel->Shown()) << u.key;
      EXPECT_FALSE(y.ArrowShown()) << u.key;
      ASSERT_TRUE(y.screenArrow->ActiveSelf()) << u.key;
      EXPECT_TRUE(screenAnimator->GetBool("TopDown")) << u.key;
      const glm::vec2 at = screenRect->ScreenPosition(), button = buttonPoint->ScreenPosition();
      EXPECT_NEAR(at.x, button.x, 1e-3f) << u.key;
      EXPECT_NEAR(at.y, button.y, 1e-3f) << u.key;
      EXPECT_EQ(y.GuideAt(), guide) << u.key << ": the guide line stays";
      if (visit == 1) break;
      y.Leave(st.house->carriageTrigger.get());
      y.Frames(1);
      EXPECT_TRUE(y.ArrowShown()) << u.key;
      EXPECT_EQ(y.ArrowAt(), stationPoint) << u.key;
      EXPECT_FALSE(y.screenArrow->ActiveSelf()) << u.key;
    }

    u.buyAnother();
    y.Frames(1);
    EXPECT_TRUE(y.screenArrow->ActiveSelf()) << u.key << ": another upgrade does not end it";
    EXPECT_FALSE(y.Stored(u.key)) << u.key;

    ((*st.panel).*u.buy)();
    y.Frames(1);
    EXPECT_TRUE(y.Stored(u.key)) << u.key;
    EXPECT_FALSE(y.ArrowShown()) << u.key;
    EXPECT_FALSE(y.screenArrow->ActiveSelf()) << u.key;
    EXPECT_TRUE(y.GuideHidden()) << u.key;
  }
}

// On a truck full with 25 logs and the panel open, the power tutorial (20 wood) shows the
// screen arrow; the capacity one (30 wood) keeps the 3D arrow on the station, its nested tree
// run ending at once each frame on the full truck while the frames go on.
TEST(UpgradeTutorials, AFullTruckShortOfTheirWoodKeepsThe3DArrowOnTheStation) {
  for (const Upgrade& u : {kUpgrades[0], kUpgrades[1]}) {
    TutorialYard y({1, 25, 0});
    TutorialYard::Station st = AddUpgradeChain(y, u);
    y.Go();
    y.LoadArrived(25);
    y.Load(1);
    y.Enter(st.house->carriageTrigger.get());
    y.Frames(1);  // the nested tree run ends on the full truck
    const bool enough = u.wood <= 25;
    for (int i = 0; i < 5; ++i) {
      y.Frames(1);
      EXPECT_EQ(y.screenArrow->ActiveSelf(), enough) << u.key << ", frame " << i;
      EXPECT_EQ(y.ArrowShown(), !enough) << u.key << ", frame " << i;
      if (!enough) {
        EXPECT_EQ(y.ArrowAt(), PointOf(st.house->tutorialArrowPos.get())) << u.key;
      }
    }
    EXPECT_FALSE(y.Stored(u.key));
  }
}

// At its maximum already, an upgrade tutorial ends in its first pass and is stored.
TEST(UpgradeTutorials, AnUpgradeAtItsMaximumEndsAtOnceAndIsDone) {
  TutorialYard y({3, 30, 0});
  AddUpgradeChain(y, kUpgrades[2]);
  y.Go();
  EXPECT_TRUE(y.Stored("UpgradeTrailersTutorial"));
  EXPECT_FALSE(y.ArrowShown());
  EXPECT_FALSE(y.screenArrow->ActiveSelf());
}

// The upgrade tutorials need the station and the panel (found also while their objects are
// inactive), the station's point, the screen arrow with its state machine, the panel's point
// and the nested tutorials; missing one, they are passed over unstored and the next starts.
TEST(UpgradeTutorials, ArePassedOverUnstoredWithoutAnObjectTheyUse) {
  struct Case {
    const char* missing;  // null: nothing missing, the tutorial runs
    std::function<void(TutorialYard&, TutorialYard::Station&)> remove;
  };
  const Case cases[] = {
      {nullptr, [](TutorialYard&, TutorialYard::Station&) {}},
      {nullptr,
       [](TutorialYard&, TutorialYard::Station& st) {
         st.house->gameObject().SetActive(false);
         st.panel->gameObject().SetActive(false);
       }},
      {"the station",
       [](TutorialYard& y, TutorialYard::Station& st) {
         y.building->DestroyImmediate(st.house->gameObject());
       }},
      {"the station's point",
       [](TutorialYard&, TutorialYard::Station& st) { st.house->tutorialArrowPos = nullptr; }},
      {"the panel",
       [](TutorialYard& y, TutorialYard::Station& st) {
         y.building->DestroyImmediate(st.panel->gameObject());
       }},
      {"the panel's point",
       [](TutorialYard&, TutorialYard::Station& st) { st.panel->powerTutorialArrowPos = nullptr; }},
      {"the screen arrow",
       [](TutorialYard& y, TutorialYard::Station&) {
         y.building->Find("Tutorials/U")->GetComponent<UpgradeTutorial>()->uiArrowTransform =
             nullptr;
       }},
      {"the screen arrow's state machine",
       [](TutorialYard& y, TutorialYard::Station&) {
         GameObject& bare = y.building->CreateObject("Bare", &y.screenArrow->transform());
         bare.AddComponent<RectTransform>();
         y.building->Find("Tutorials/U")->GetComponent<UpgradeTutorial>()->uiArrowTransform =
             &bare.transform();
       }},
      {"the unlock tutorial",
       [](TutorialYard& y, TutorialYard::Station&) {
         y.building->DestroyImmediate(*y.building->Find("Tutorials/UnlockUpgrade"));
       }},
  };
  for (const Case& c : cases) {
    const std::string what = c.missing ? std::string("without ") + c.missing : "with everything";
    TutorialYard y;
    TutorialYard::Station st = AddUpgradeChain(y, kUpgrades[0]);
    c.remove(y, st);
    GameObject& target = y.building->CreateObject("Target");
    target.transform().SetPosition({50, 0, 50});
    y.AddTutorial<DebugTargetTutorial>("Next").target = &target;
    y.Go();
    EXPECT_FALSE(y.Prefs().HasKey("UpgradePowerTutorial")) << what;
    const int last = static_cast<int>(y.Manager().Tutorials().size()) - 1;
    EXPECT_EQ(y.Manager().CurrentIndex(), c.missing ? last : last - 1) << what;
    if (c.missing) {
      EXPECT_EQ(y.ArrowAt(), PointOf(&target)) << what << ": the next one points";
    }
  }
}

// Upgrades are stored per level, so a level's truck may be a new player's whatever an earlier
// level bought: each upgrade tutorial asks for the wood its purchase takes, the panel's price,
// not a fixed number (a trailer at 30 wood on a truck of 30 cells, not 50).
TEST(UpgradeTutorials, TheWoodAskedForIsThePanelsPriceOfTheUpgrade) {
  struct Case {
    const Upgrade* upgrade;
    int UpgradeBuildingPanel::*price;
    int cost;
  };
  const Case cases[] = {{&kUpgrades[0], &UpgradeBuildingPanel::morePowerPrice, 12},
                        {&kUpgrades[1], &UpgradeBuildingPanel::moreCapacityPrice, 18},
                        {&kUpgrades[2], &UpgradeBuildingPanel::trailerPrice, 30}};
  for (const Case& c : cases) {
    for (int wood : {c.cost - 1, c.cost}) {
      const std::string what = std::string(c.upgrade->key) + " with " + std::to_string(wood);
      TutorialYard y({2, 15, 0});
      TutorialYard::Station st = AddUpgradeChain(y, *c.upgrade);
      (*st.panel).*c.price = c.cost;
      y.Go();
      y.LoadArrived(wood);
      y.LoadArrived(30 - wood, "Stone");  // full: the nested tree run ends
      y.Enter(st.house->carriageTrigger.get());
      y.Frames(2);
      ASSERT_TRUE(st.panel->Shown()) << what;
      EXPECT_EQ(y.screenArrow->ActiveSelf(), wood >= c.cost) << what;
    }
  }
}

// A truck full of other pieces with too little wood for the upgrade cannot cut more: the 3D
// arrow sends it first where its load is taken (here a site that needs planks); with room
// again it goes to the trees.
TEST(UpgradeTutorials, AFullTruckShortOfWoodIsSentToMakeRoomFirst) {
  TutorialYard y({2, 15, 0});
  TutorialYard::Station st = AddUpgradeChain(y, kUpgrades[0]);  // 20 wood
  Building& hall = y.AddSite({"Hall", 0, 0, 25, 0}, {40, 0, 40});
  hall.tutorialArrowPos = &y.AddPoint(hall.gameObject());
  y.Go();
  y.LoadArrived(10);
  std::vector<BuildingMaterial*> planks = y.LoadArrived(20, "WoodPlank");
  ASSERT_FALSE(y.truck->HasSpace());
  y.Frames(2);
  EXPECT_TRUE(y.ArrowShown());
  EXPECT_EQ(y.ArrowAt(), PointOf(hall.tutorialArrowPos.get())) << "not the station";
  for (int i = 0; i < 5; ++i) {
    BuildingMaterial* piece = nullptr;
    ASSERT_TRUE(y.truck->PopMaterial("WoodPlank", piece));
    y.scene->DestroyImmediate(piece->gameObject());
  }
  y.Frames(2);
  EXPECT_EQ(y.ArrowAt(), PointOf(y.scene->Find("Jungle/ArrowPoint"))) << "room: the trees";
  EXPECT_NE(y.ArrowAt(), PointOf(st.house->tutorialArrowPos.get()));
}

}  // namespace
}  // namespace hw
