// The factory tutorials: revealing and unlocking a house, filling a factory (also with a truck
// too full to carry twenty raw pieces), carrying the product to a site, and their passing over
// where an object they use is missing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/animation/AnimationClip.h"
#include "tutorials/Factories.h"
#include "tutorials/FirstSteps.h"
#include "tutorials/Tutorial.h"
#include "tutorials/TutorialYard.h"

namespace hw {
namespace {

using test::SiteSetup;
using test::TutorialYard;

glm::vec3 PointOf(const GameObject* point) {
  return point->transform().Position();
}

// Both factories with their houses (hidden, each with a price of `price` wood, none when 0),
// both areas, a site "Hall" and the whole chain of tutorials, each stored as done unless named
// in `running` (a done tutorial is still run nested by the others).
struct Factories {
  CarpentryBuilding* carpentry = nullptr;
  CarpentryFactory* carpentryFactory = nullptr;
  BrickFactoryBuilding* brickHouse = nullptr;
  BrickFactory* brickFactory = nullptr;
  JungleData* jungle = nullptr;
  RocksAreaData* rocks = nullptr;
  Building* site = nullptr;
};

Factories AddFactories(TutorialYard& y, int price, const std::vector<std::string>& running,
                       const SiteSetup& site = {"Hall", 0, 0, 10, 10}) {
  Factories f;
  f.jungle = &y.AddArea<JungleData>("Jungle", {-20, 0, 20});
  f.rocks = &y.AddArea<RocksAreaData>("Rocks", {20, 0, 20});
  std::vector<std::pair<BuildingMaterial*, int>> cost;
  if (price > 0) cost.push_back({y.wood, price});
  f.carpentry = &y.AddHouse<CarpentryBuilding>("Carpentry", cost);
  f.brickHouse = &y.AddHouse<BrickFactoryBuilding>("BrickHouse", cost);
  f.brickHouse->transform().SetPosition({30, 0, -20});
  f.carpentryFactory =
      &y.AddFactory<CarpentryFactory>("CarpentryFactory", f.carpentry, y.wood, y.plank, 20, 20);
  f.brickFactory =
      &y.AddFactory<BrickFactory>("BrickFactory", f.brickHouse, y.stone, y.brick, 20, 20);
  f.brickFactory->transform().SetPosition({-30, 0, -20});
  for (TaskableBuilding* house : {static_cast<TaskableBuilding*>(f.carpentry),
                                  static_cast<TaskableBuilding*>(f.brickHouse)}) {
    house->tutorialArrowPos = &y.AddPoint(house->gameObject());
    house->defaultActive = false;
  }
  for (FactoryBuilding* factory : {static_cast<FactoryBuilding*>(f.carpentryFactory),
                                   static_cast<FactoryBuilding*>(f.brickFactory)})
    factory->tutorialArrowPos = &y.AddPoint(factory->gameObject());
  f.site = &y.AddSite(site, {0, 0, 40});
  f.site->tutorialArrowPos = &y.AddPoint(f.site->gameObject());

  const std::pair<const char*, std::function<void()>> chain[] = {
      {"MineTreesTutorial", [&] { y.AddTutorial<MineTreesTutorial>("MineTrees"); }},
      {"MineRocksTutorial", [&] { y.AddTutorial<MineRocksTutorial>("MineRocks"); }},
      {"UnlockCarpentryFactoryTutorial",
       [&] { y.AddTutorial<UnlockCarpentryFactoryTutorial>("UnlockCarpentry"); }},
      {"LoadCarpentryFactoryTutorial",
       [&] { y.AddTutorial<LoadCarpentryFactoryTutorial>("LoadCarpentry"); }},
      {"LoadWoodPlanksTutorial", [&] { y.AddTutorial<LoadWoodPlanksTutorial>("LoadWoodPlanks"); }},
      {"UnlockBrickFactoryTutorial",
       [&] { y.AddTutorial<UnlockBrickFactoryTutorial>("UnlockBrick"); }},
      {"LoadBrickFactoryTutorial", [&] { y.AddTutorial<LoadBrickFactoryTutorial>("LoadBrick"); }},
      {"LoadBricksTutorial", [&] { y.AddTutorial<LoadBricksTutorial>("LoadBricks"); }},
  };
  for (const auto& [key, add] : chain) {
    add();
    if (std::find(running.begin(), running.end(), key) == running.end()) y.Prefs().SetInt(key, 1);
  }
  return f;
}

bool NoRunaway(TutorialYard& y) {
  for (const std::string& line : static_cast<MemoryLog&>(y.game.GetLog()).lines)
    if (line.find("Tutorials") != std::string::npos) return false;
  return true;
}

// An unlock tutorial started with an empty truck sends the player to the trees first; once the
// truck is full it reveals the house (stored), waits 0.9 of the reveal clip (a missing clip
// counts as 0 s: one frame) and then points at the house until the price is paid.
TEST(UnlockBuildingTutorials, RevealTheHouseWaitForItsClipThenPointUntilItIsPaid) {
  struct Case {
    const char* key;
    bool clip;
    int revealFrames;  // of 0.25 s: 0.9 x 1.25 s is 1.125 s
  };
  const Case cases[] = {
      {"UnlockCarpentryFactoryTutorial", true, 5}, {"UnlockCarpentryFactoryTutorial", false, 1},
      {"UnlockBrickFactoryTutorial", true, 5},     {"UnlockUpgradeBuildingTutorial", true, 5},
      {"UnlockUpgradeBuildingTutorial", false, 1},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.key) + (c.clip ? " with a clip" : " without a clip");
    TutorialYard y;
    TaskableBuilding* house = nullptr;
    UnlockBuildingTutorial* tutorial = nullptr;
    JungleData& jungle = y.AddArea<JungleData>("Jungle", {-20, 0, 20});
    y.AddTutorial<MineTreesTutorial>("MineTrees");
    y.Prefs().SetInt("MineTreesTutorial", 1);
    const std::string key = c.key;
    if (key == "UnlockCarpentryFactoryTutorial") {
      house = &y.AddHouse<CarpentryBuilding>("Carpentry", {{y.wood, 10}});
      tutorial = &y.AddTutorial<UnlockCarpentryFactoryTutorial>("Unlock");
    } else if (key == "UnlockBrickFactoryTutorial") {
      house = &y.AddHouse<BrickFactoryBuilding>("BrickHouse", {{y.wood, 10}});
      tutorial = &y.AddTutorial<UnlockBrickFactoryTutorial>("Unlock");
    } else {
      house = y.AddStation({{y.wood, 10}}).house;
      tutorial = &y.AddTutorial<UnlockUpgradeBuildingTutorial>("Unlock");
    }
    if (!house->tutorialArrowPos) house->tutorialArrowPos = &y.AddPoint(house->gameObject());
    house->defaultActive = false;
    if (c.clip) {
      auto* clip = test::AddAsset<AnimationClip>(y.game, "Reveal");
      clip->length = 1.25f;
      tutorial->showAnimationClip = clip;
    }
    y.GoEvery(0.25f);
    EXPECT_EQ(y.ArrowAt(), PointOf(jungle.tutorialArrowPos.get())) << what << ": trees first";
    EXPECT_FALSE(house->IsActive()) << what;
    y.Load(30);
    y.Load(1);
    y.game.Frame(0.25f);  // the trees' nested run ends: the reveal
    EXPECT_TRUE(house->IsActive()) << what;
    EXPECT_TRUE(house->unlockAnimator->GetBool("Active")) << what;
    EXPECT_EQ(y.Prefs().GetInt(house->BuildingName() + "_Active"), 1) << what;
    for (int frame = 1; frame <= c.revealFrames; ++frame) {
      EXPECT_FALSE(y.ArrowShown()) << what << ", frame " << frame;
      y.game.Frame(0.25f);
    }
    ASSERT_TRUE(y.ArrowShown()) << what;
    EXPECT_EQ(y.ArrowAt(), PointOf(house->tutorialArrowPos.get())) << what;
    EXPECT_FALSE(y.GuideHidden()) << what;

    y.Enter(house->carriageTrigger.get());
    ASSERT_TRUE(y.RunUntil([&] { return y.Stored(c.key); }, 10.0f)) << what;
    EXPECT_TRUE(house->IsUnlocked()) << what;
    EXPECT_EQ(y.OnBoard("Wood"), 20) << what;
    EXPECT_FALSE(y.ArrowShown()) << what;
    EXPECT_TRUE(y.GuideHidden()) << what;
  }
}

// A house unlocked when its tutorial starts ends the tutorial at once, with nothing shown and
// stored as done; its reveal is stored too, so that no level hides it once the tutorial that
// reveals it is done.
TEST(UnlockBuildingTutorials, AnUnlockedHouseEndsItAtOnceWithNothingShownAndIsRevealed) {
  TutorialYard y;
  Factories f = AddFactories(y, 0, {"UnlockCarpentryFactoryTutorial"});
  y.Go();
  EXPECT_TRUE(y.Stored("UnlockCarpentryFactoryTutorial"));
  EXPECT_EQ(y.Prefs().GetInt("CarpentryBuilding_Active", -1), 1);
  EXPECT_TRUE(f.carpentry->unlockAnimator->GetBool("Active"));
  EXPECT_FALSE(y.ArrowShown());
}

// A truck full with 15 logs and 15 stones can never carry the 20 raw pieces a fill tutorial
// asks for: the nested mining run ends as it starts, and the tutorial points at the house for
// the frame and tries again in the next, so the frames go on. Unloading at the factory makes
// room, and the mining tutorial takes over again.
TEST(LoadFactoryTutorials, AFullTruckOfFifteenLogsAndFifteenStonesKeepsTheFramesGoing) {
  struct Case {
    const char* key;
    bool carpentry;
  };
  for (const Case& c :
       {Case{"LoadCarpentryFactoryTutorial", true}, Case{"LoadBrickFactoryTutorial", false}}) {
    TutorialYard y;
    Factories f = AddFactories(y, 0, {c.key});
    TaskableBuilding* house = c.carpentry ? static_cast<TaskableBuilding*>(f.carpentry)
                                          : static_cast<TaskableBuilding*>(f.brickHouse);
    FactoryBuilding* factory = c.carpentry ? static_cast<FactoryBuilding*>(f.carpentryFactory)
                                           : static_cast<FactoryBuilding*>(f.brickFactory);
    const GameObject* area =
        c.carpentry ? f.jungle->tutorialArrowPos.get() : f.rocks->tutorialArrowPos.get();
    y.Go();
    EXPECT_EQ(y.ArrowAt(), PointOf(area)) << c.key << ": to the raw kind first";
    y.LoadArrived(15);
    y.LoadArrived(15, "Stone");
    EXPECT_TRUE(y.Load(1).empty());
    const int64_t start = y.game.FrameCount();
    for (int i = 0; i < 10; ++i) {
      y.game.Frame(0.02f);
      EXPECT_TRUE(y.ArrowShown()) << c.key << ", frame " << i;
      EXPECT_EQ(y.ArrowAt(), PointOf(house->tutorialArrowPos.get())) << c.key << ", frame " << i;
    }
    EXPECT_EQ(y.game.FrameCount(), start + 10);
    EXPECT_FALSE(y.Stored(c.key));
    EXPECT_TRUE(NoRunaway(y)) << c.key;

    y.Enter(factory->carriageTrigger.get());
    ASSERT_TRUE(y.RunUntil([&] { return y.ArrowAt() == PointOf(area); }, 5.0f))
        << c.key << ": room again, back to the raw kind";
    EXPECT_LT(y.OnBoard(c.carpentry ? "Wood" : "Stone"), 15) << c.key;
    EXPECT_FALSE(y.Stored(c.key));
  }
}

// The fill goals, tested while the truck holds 20 raw pieces or more: the brick factory's when
// its stones and bricks add up to 20 (15 + 5 ends it at once), the carpentry's when it holds
// more than 9 logs and more than 9 planks at once (15 + 5 does not; 10 + 10, a few seconds of
// production later, does). A tutorial first in the chain holds the others while the factory
// is filled.
TEST(LoadFactoryTutorials, TheGoalsCountTheFactorysPiecesInAndOut) {
  struct Case {
    const char* key;
    bool carpentry;
    bool endsAtOnce;
  };
  for (const Case& c : {Case{"LoadBrickFactoryTutorial", false, true},
                        Case{"LoadCarpentryFactoryTutorial", true, false}}) {
    TutorialYard y({3, 30, 0});
    GameObject& release = y.building->CreateObject("Release");
    release.transform().SetPosition({50, 0, 50});
    y.AddTutorial<DebugTargetTutorial>("Hold").target = &release;
    Factories f = AddFactories(y, 0, {c.key});
    f.carpentry->defaultActive = f.brickHouse->defaultActive = true;  // revealed: they work
    FactoryBuilding* factory = c.carpentry ? static_cast<FactoryBuilding*>(f.carpentryFactory)
                                           : static_cast<FactoryBuilding*>(f.brickFactory);
    const char* raw = c.carpentry ? "Wood" : "Stone";
    y.Go();
    y.LoadArrived(20, raw);
    y.Enter(factory->carriageTrigger.get());
    auto inFactory = [&] {
      return factory->LoadedMaterialsCount() + factory->ProducedMaterialsCount();
    };
    ASSERT_TRUE(y.RunUntil([&] { return inFactory() == 20; }, 30.0f)) << c.key;
    y.Leave(factory->carriageTrigger.get());
    ASSERT_TRUE(y.RunUntil([&] { return factory->ProducedMaterialsCount() == 5; }, 30.0f));
    ASSERT_EQ(factory->LoadedMaterialsCount(), 15) << c.key;
    y.LoadArrived(25, raw);

    release.transform().SetPosition(y.truck->transform().Position());
    y.Frames(2);
    EXPECT_EQ(y.Stored(c.key), c.endsAtOnce) << c.key;
    if (c.endsAtOnce) continue;
    EXPECT_EQ(y.ArrowAt(), PointOf(f.carpentry->tutorialArrowPos.get())) << c.key;
    ASSERT_TRUE(y.RunUntil([&] { return y.Stored(c.key); }, 10.0f)) << c.key;
    EXPECT_EQ(factory->LoadedMaterialsCount(), 10) << c.key;
    EXPECT_EQ(factory->ProducedMaterialsCount(), 10) << c.key;
  }
}

// The delivery of planks, from a truck full of logs: the fill tutorial runs nested until the
// carpentry holds more than nine logs and nine planks; then the arrow points at the factory
// while the truck has room and the factory has planks, then at the site until it needs no more.
TEST(LoadProductTutorials, PlanksGoFromTheFilledCarpentryToTheSiteThatNeedsThem) {
  TutorialYard y({3, 30, 0});
  Factories f = AddFactories(y, 0, {"LoadWoodPlanksTutorial"}, {"Hall", 0, 0, 10, 0});
  const glm::vec3 housePoint = PointOf(f.carpentry->tutorialArrowPos.get());
  const glm::vec3 factoryPoint = PointOf(f.carpentryFactory->tutorialArrowPos.get());
  const glm::vec3 sitePoint = PointOf(f.site->tutorialArrowPos.get());
  y.Go();
  EXPECT_EQ(y.ArrowAt(), PointOf(f.jungle->tutorialArrowPos.get()));
  y.LoadArrived(90);
  y.Load(1);
  y.Frames(1);
  EXPECT_EQ(y.ArrowAt(), housePoint) << "the nested fill points at the house";

  y.Enter(f.carpentryFactory->carriageTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.ArrowAt() == factoryPoint; }, 60.0f));
  EXPECT_GE(f.carpentryFactory->ProducedMaterialsCount(), LoadProductTutorial::kToCollect);
  y.Leave(f.carpentryFactory->carriageTrigger.get());

  y.Enter(f.carpentryFactory->releaseTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.ArrowAt() == sitePoint; }, 30.0f));
  EXPECT_TRUE(!y.truck->HasSpace() || f.carpentryFactory->ProducedMaterialsCount() == 0);
  EXPECT_GT(y.OnBoard("WoodPlank"), 0);
  y.Leave(f.carpentryFactory->releaseTrigger.get());

  y.Enter(f.site->buildingTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.Stored("LoadWoodPlanksTutorial"); }, 60.0f));
  EXPECT_EQ(f.site->RemainedWoodPlanks(), 0);
  EXPECT_FALSE(y.ArrowShown());
  EXPECT_TRUE(y.GuideHidden());
}

// A truck that drives onto the release pad as soon as the brick factory is filled takes each
// brick as it is made, so the factory never holds ten: the wait for ten made counts those on
// the truck too, and the arrow moves on to the site.
TEST(LoadProductTutorials, ATruckOnTheReleasePadTakesEachProductAndTheWaitStillEnds) {
  TutorialYard y({3, 30, 0});
  Factories f = AddFactories(y, 0, {"LoadBricksTutorial"}, {"Hall", 0, 0, 0, 12});
  const glm::vec3 sitePoint = PointOf(f.site->tutorialArrowPos.get());
  BrickFactory& factory = *f.brickFactory;
  y.Go();
  y.LoadArrived(40, "Stone");
  y.Frames(1);
  y.Enter(factory.carriageTrigger.get());
  ASSERT_TRUE(y.RunUntil(
      [&] { return factory.LoadedMaterialsCount() + factory.ProducedMaterialsCount() >= 20; },
      60.0f));
  y.Frames(1);  // the fill ends: twenty stones in, hardly a brick made yet
  y.Leave(factory.carriageTrigger.get());
  y.Enter(factory.releaseTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.ArrowAt() == sitePoint; }, 30.0f))
      << "bricks in the factory " << factory.ProducedMaterialsCount() << ", on the truck "
      << y.OnBoard("Brick");
  EXPECT_LT(factory.ProducedMaterialsCount(), LoadProductTutorial::kToCollect);
  EXPECT_GE(y.OnBoard("Brick"), LoadProductTutorial::kToCollect - 1);
  EXPECT_TRUE(y.ArrowShown());
}

// Each factory tutorial needs every object it uses, the nested tutorials too: missing one, it
// is passed over unstored and the next tutorial starts at once.
TEST(FactoryTutorials, ArePassedOverUnstoredWithoutAnObjectTheyUse) {
  struct Case {
    const char* key;
    const char* missing;
    std::function<void(TutorialYard&, Factories&)> remove;
    SiteSetup site = {"Hall", 0, 0, 10, 10};
  };
  auto destroy = [](TutorialYard& y, Component* c) {
    y.building->DestroyImmediate(c->gameObject());
  };
  const Case cases[] = {
      {"UnlockCarpentryFactoryTutorial", "the house",
       [&](TutorialYard& y, Factories& f) { destroy(y, f.carpentry); }},
      {"UnlockBrickFactoryTutorial", "the house's point",
       [](TutorialYard&, Factories& f) { f.brickHouse->tutorialArrowPos = nullptr; }},
      {"UnlockBrickFactoryTutorial", "a marked jungle for the trees",
       [](TutorialYard&, Factories& f) { f.jungle->choosedForTutorial = false; }},
      {"LoadCarpentryFactoryTutorial", "the factory",
       [&](TutorialYard& y, Factories& f) { destroy(y, f.carpentryFactory); }},
      {"LoadCarpentryFactoryTutorial", "the unlock tutorial",
       [](TutorialYard& y, Factories&) {
         y.building->DestroyImmediate(*y.building->Find("Tutorials/UnlockCarpentry"));
       }},
      {"LoadBrickFactoryTutorial", "the rock area",
       [&](TutorialYard& y, Factories& f) { destroy(y, f.rocks); }},
      {"LoadWoodPlanksTutorial", "the factory's point",
       [](TutorialYard&, Factories& f) { f.carpentryFactory->tutorialArrowPos = nullptr; }},
      {"LoadWoodPlanksTutorial",
       "a site needing planks",
       [](TutorialYard&, Factories&) {},
       {"Hall", 10, 0, 0, 10}},
      {"LoadBricksTutorial",
       "a site needing bricks",
       [](TutorialYard&, Factories&) {},
       {"Hall", 10, 10, 10, 0}},
      {"LoadBricksTutorial", "the fill tutorial",
       [](TutorialYard& y, Factories&) {
         y.building->DestroyImmediate(*y.building->Find("Tutorials/LoadBrick"));
       }},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.key) + " without " + c.missing;
    TutorialYard y;
    Factories f = AddFactories(y, 10, {c.key}, c.site);
    c.remove(y, f);
    GameObject& target = y.building->CreateObject("Target");
    target.transform().SetPosition({50, 0, 50});
    y.AddTutorial<DebugTargetTutorial>("Next").target = &target;
    y.Go();
    EXPECT_FALSE(y.Prefs().HasKey(c.key)) << what;
    EXPECT_EQ(y.Manager().CurrentIndex(), static_cast<int>(y.Manager().Tutorials().size()) - 1)
        << what;
    EXPECT_EQ(y.ArrowAt(), PointOf(&target)) << what << ": the next one points";
  }
}

}  // namespace
}  // namespace hw
