// The shipped tutorial content, loaded as the game loads it: each level's chain under its
// manager with the arrow, the guide line and the screen arrow, the arrows' visible "TopDown"
// state, and the
// tutorial for trying the pointer out in the fixture scene tests/fixtures/tutorials/.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameSession.h"
#include "buildings/Building.h"
#include "buildings/TaskableBuilding.h"
#include "platform/render/Bounds.h"
#include "platform/ui/RectTransform.h"
#include "support/ShippedSession.h"
#include "tutorials/Factories.h"
#include "tutorials/FirstSteps.h"
#include "tutorials/Tutorial.h"
#include "tutorials/UpgradeTutorial.h"

namespace hw {
namespace {

// Every tutorial's done flag: a store where all are set runs no tutorial.
void MarkEveryTutorialDone(Game& game) {
  for (const char* key :
       {"MineTreesTutorial", "MineRocksTutorial", "GotoFirstBuildingTutorial",
        "UnlockCarpentryFactoryTutorial", "LoadCarpentryFactoryTutorial", "LoadWoodPlanksTutorial",
        "UnlockBrickFactoryTutorial", "LoadBrickFactoryTutorial", "LoadBricksTutorial",
        "UnlockUpgradeBuildingTutorial", "UpgradePowerTutorial", "UpgradeCapacityTutorial",
        "UpgradeTrailersTutorial"})
    game.Prefs().SetInt(key, 1);
}

struct LevelChain {
  const char* level;
  const char* manager;
  std::vector<std::string> chain;  // tutorial classes in the order of play
};

const LevelChain kChains[] = {
    {"clearing", "TutorialManagerLevel1", {"MineTreesTutorial", "GotoFirstBuildingTutorial"}},
    {"quarry",
     "TutorialManager",
     {"MineTreesTutorial", "GotoFirstBuildingTutorial", "MineRocksTutorial"}},
    {"sawmill",
     "TutorialManager",
     {"MineTreesTutorial", "UnlockCarpentryFactoryTutorial", "LoadCarpentryFactoryTutorial",
      "LoadWoodPlanksTutorial"}},
    {"kiln",
     "TutorialManager",
     {"MineTreesTutorial", "MineRocksTutorial", "UnlockBrickFactoryTutorial",
      "LoadBrickFactoryTutorial", "LoadBricksTutorial"}},
    {"workshop",
     "TutorialManager",
     {"MineTreesTutorial", "UnlockUpgradeBuildingTutorial", "UpgradePowerTutorial",
      "UpgradeCapacityTutorial", "UpgradeTrailersTutorial"}},
    {"harbour",
     "TutorialManager",
     {"MineTreesTutorial", "GotoFirstBuildingTutorial", "MineRocksTutorial",
      "UnlockCarpentryFactoryTutorial", "LoadCarpentryFactoryTutorial", "LoadWoodPlanksTutorial",
      "UnlockBrickFactoryTutorial", "LoadBrickFactoryTutorial", "LoadBricksTutorial",
      "UnlockUpgradeBuildingTutorial", "UpgradePowerTutorial", "UpgradeCapacityTutorial",
      "UpgradeTrailersTutorial"}},
};

// Each level's chain, in the order of play, with the tree tutorial (which the others run nested)
// first; every tutorial is wired to the arrow and the guide line (the upgrade ones to the screen
// arrow too, the unlock ones to a reveal clip, the first site's to its camera), active, and
// runnable in its level. From a fresh store the first one starts at once.
TEST(TutorialsContent, EveryLevelPlaysItsChainWiredToTheArrowTheGuideLineAndTheScreenArrow) {
  for (const LevelChain& c : kChains) {
    auto session = test::ShippedSession();
    ASSERT_TRUE(session);
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(c.level, errors)) << c.level;
    Game& game = session->GetGame();
    for (int i = 0; i < 3; ++i) game.Frame(1.0f / 60);
    Scene& scene = *game.ActiveScene();
    GameObject* tutorials = scene.Find("Tutorials");
    ASSERT_NE(tutorials, nullptr) << c.level;
    auto* manager = tutorials->GetComponent<TutorialManager>();
    ASSERT_NE(manager, nullptr) << c.level;
    EXPECT_EQ(manager->Type().name, std::string(c.manager)) << c.level;
    EXPECT_FALSE(manager->disabled) << c.level;
    GameObject* arrow = scene.Find("Tutorials/Arrow");
    EXPECT_EQ(manager->tutorialArrow.get(), arrow) << c.level;
    const GameObject* line = scene.Find("Tutorials/GuideLine");
    ASSERT_NE(line, nullptr) << c.level;
    EXPECT_NE(line->GetComponentInChildren<MeshRenderer>(true), nullptr) << c.level;
    EXPECT_NE(arrow->GetComponent<Animator>(), nullptr) << c.level;
    GameObject* screenArrow = scene.Find("Tutorials/ScreenArrow/Arrow");
    ASSERT_NE(screenArrow, nullptr) << c.level;
    EXPECT_FALSE(screenArrow->ActiveSelf()) << c.level;
    EXPECT_NE(screenArrow->GetComponent<Animator>(), nullptr) << c.level;
    EXPECT_NE(screenArrow->GetComponent<RectTransform>(), nullptr) << c.level;

    std::vector<std::string> chain;
    for (const Ref<TutorialBase>& t : manager->Tutorials()) {
      chain.push_back(t->Type().name);
      const std::string what = std::string(c.level) + "/" + t->gameObject().Name();
      EXPECT_EQ(t->arrowTransform.get(), &arrow->transform()) << what;
      EXPECT_EQ(t->dashTransform.get(), &line->transform()) << what;
      EXPECT_TRUE(t->Runnable()) << what;
      if (auto* upgrade = dynamic_cast<UpgradeTutorial*>(t.get())) {
        EXPECT_EQ(upgrade->uiArrowTransform.get(), &screenArrow->transform()) << what;
      }
      if (auto* unlock = dynamic_cast<UnlockBuildingTutorial*>(t.get())) {
        EXPECT_NE(unlock->showAnimationClip, nullptr) << what;
      }
      if (auto* first = dynamic_cast<GotoFirstBuildingTutorial*>(t.get())) {
        ASSERT_TRUE(first->VCam) << what;
        EXPECT_FALSE(first->VCam->gameObject().ActiveSelf()) << what;
        const Building* site = scene.FindObjectOfType<Building>();
        ASSERT_NE(site, nullptr) << what;
        EXPECT_GT(site->RemainedWoods(), 0) << what << ": the site it finds first needs wood";
      }
    }
    EXPECT_EQ(chain, c.chain) << c.level;
    EXPECT_EQ(scene.FindObjectsOfType<TutorialBase>(true).size(), c.chain.size())
        << c.level << ": none left out by deactivating it";
    EXPECT_EQ(manager->CurrentIndex(), 0) << c.level;
    EXPECT_TRUE(arrow->ActiveSelf()) << c.level << ": the first tutorial points";
    EXPECT_FALSE(game.Prefs().HasKey(c.chain.front())) << c.level;

    CarriageData* truck = scene.FindObjectOfType<CarriageData>();
    ASSERT_NE(truck, nullptr) << c.level;
    ASSERT_TRUE(truck->tutorialArrowPos) << c.level;
    EXPECT_TRUE(truck->tutorialArrowPos->transform().IsChildOf(truck->transform())) << c.level;
  }
}

// With every tutorial done the chain passes over them all: the arrow stays hidden and the guide
// line out of sight.
TEST(TutorialsContent, WithEveryTutorialDoneTheArrowAndTheGuideLineStayHidden) {
  for (const LevelChain& c : kChains) {
    auto session = test::ShippedSession();
    ASSERT_TRUE(session);
    MarkEveryTutorialDone(session->GetGame());
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(c.level, errors)) << c.level;
    Game& game = session->GetGame();
    for (int i = 0; i < 3; ++i) game.Frame(1.0f / 60);
    Scene& scene = *game.ActiveScene();
    auto* manager = scene.Find("Tutorials")->GetComponent<TutorialManager>();
    EXPECT_EQ(manager->CurrentIndex(), static_cast<int>(c.chain.size()) - 1) << c.level;
    EXPECT_FALSE(scene.Find("Tutorials/Arrow")->ActiveSelf()) << c.level;
    EXPECT_EQ(scene.Find("Tutorials/GuideLine")->transform().LocalPosition(),
              TutorialBase::kHiddenGuidePosition)
        << c.level;
  }
}

// A house that a level's chain reveals starts hidden there; harbour's stand revealed from the
// start.
TEST(TutorialsContent, TheHousesTheChainRevealsStartHidden) {
  struct Case {
    const char* level;
    bool revealed;
  };
  for (const Case& c : {Case{"sawmill", false}, Case{"kiln", false}, Case{"workshop", false},
                        Case{"harbour", true}}) {
    auto session = test::ShippedSession();
    ASSERT_TRUE(session);
    MarkEveryTutorialDone(session->GetGame());
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(c.level, errors)) << c.level;
    session->GetGame().Frame(1.0f / 60);
    const auto houses = session->GetGame().ActiveScene()->FindObjectsOfType<TaskableBuilding>(true);
    EXPECT_FALSE(houses.empty()) << c.level;
    for (const TaskableBuilding* house : houses)
      EXPECT_EQ(house->IsActive(), c.revealed) << c.level << "/" << house->BuildingName();
  }
}

// The guide line reaches from the truck to the target only with a mesh 10 units long along
// its local z axis at scale 1.
TEST(TutorialsContent, TheGuideLineMeshIsTenUnitsLongAlongZ) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  GameObject* line = session->Content().Template("GuideLine", errors);
  ASSERT_NE(line, nullptr);
  const Bounds b = RendererBounds(*line);
  EXPECT_NEAR(b.size.z, TutorialBase::kGuideMeshLength, 1e-4f);
  EXPECT_NEAR(b.center.z, 0.0f, 1e-4f);
}

// "TopDown" is a state that shows: the arrow's model bobs above the point it stands on, and the
// screen arrow's picture over the point it is put at.
TEST(TutorialsContent, TheArrowsBobInTheirTopDownState) {
  struct Case {
    const char* arrow;
    const char* moving;  // the child that bobs (a RectTransform: its anchoredPosition)
  };
  const Case cases[] = {{"Tutorials/Arrow", "Model"}, {"Tutorials/ScreenArrow/Arrow", "Icon"}};
  for (const Case& c : cases) {
    auto session = test::ShippedSession();
    ASSERT_TRUE(session);
    MarkEveryTutorialDone(session->GetGame());  // no tutorial sets "TopDown" meanwhile
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene("clearing", errors));
    Game& game = session->GetGame();
    game.Frame(1.0f / 60);
    game.Frame(1.0f / 60);
    Scene& scene = *game.ActiveScene();
    GameObject& arrow = *scene.Find(c.arrow);
    GameObject& moving = *scene.Find(std::string(c.arrow) + "/" + c.moving);
    arrow.SetActive(true);
    auto* animator = arrow.GetComponent<Animator>();
    animator->SetBool("TopDown", true);
    auto height = [&] {
      if (auto* rect = moving.GetComponent<RectTransform>()) return rect->AnchoredPosition().y;
      return moving.transform().LocalPosition().y;
    };
    float low = height(), high = low;
    for (int i = 0; i < 60; ++i) {
      game.Frame(1.0f / 60);
      low = std::min(low, height());
      high = std::max(high, height());
    }
    EXPECT_EQ(animator->CurrentState(), "TopDown") << c.arrow;
    EXPECT_GT(high - low, 0.5f) << c.arrow;
    animator->SetBool("TopDown", false);
    game.Frame(1.0f / 60);
    game.Frame(1.0f / 60);
    EXPECT_EQ(animator->CurrentState(), "Idle") << c.arrow;
  }
}

// The fixture scene's tutorial points from the truck at the cabin: the arrow over the point,
// the line lying between at its length.
TEST(TutorialsContent, TheTryOutTutorialPointsAtItsTargetUntilTheTruckComesNear) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ASSERT_TRUE(
      session->StartScene(std::string(HW_FIXTURES_DIR) + "/tutorials/pointing.json", errors))
      << (errors.empty() ? "" : errors.front());
  Game& game = session->GetGame();
  for (int i = 0; i < 3; ++i) game.Frame(1.0f / 60);
  Scene& scene = *game.ActiveScene();
  const glm::vec3 target = scene.Find("CabinPoint")->transform().Position();
  GameObject& arrow = *scene.Find("Tutorials/Arrow");
  EXPECT_TRUE(arrow.ActiveSelf());
  EXPECT_EQ(arrow.transform().Position(), target);
  EXPECT_TRUE(arrow.GetComponent<Animator>()->GetBool("TopDown"));
  const glm::vec3 from =
      scene.FindObjectOfType<CarriageData>()->tutorialArrowPos->transform().Position();
  const Transform& line = scene.Find("Tutorials/GuideLine")->transform();
  EXPECT_NEAR(line.Position().x, (from.x + target.x) / 2, 1e-3f);
  EXPECT_NEAR(line.Position().z, (from.z + target.z) / 2, 1e-3f);
  EXPECT_NEAR(line.LocalScale().z, glm::distance(from, target) / 10.0f, 1e-3f);
  EXPECT_FALSE(session->GetGame().Prefs().HasKey("DebugTargetTutorial"));

  // The truck is put next to the cabin: the tutorial ends, hides the pointer and is done.
  scene.FindObjectOfType<CarriageData>()->transform().SetPosition({target.x, 0, target.z - 2});
  game.Frame(1.0f / 60);
  game.Frame(1.0f / 60);
  EXPECT_FALSE(arrow.ActiveSelf());
  EXPECT_EQ(line.LocalPosition(), TutorialBase::kHiddenGuidePosition);
  EXPECT_EQ(session->GetGame().Prefs().GetInt("DebugTargetTutorial"), 1);
}

}  // namespace
}  // namespace hw
