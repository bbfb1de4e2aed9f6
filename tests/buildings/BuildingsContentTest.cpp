// The shipped sites and buildings, loaded as the game loads them, and the content check's
// rules for them.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameSession.h"
#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/Ship.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/Upgrade.h"
#include "platform/engine/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "support/ShippedSession.h"

namespace hw {
namespace {

// Each case gets a session of its own, so the remaining counts are the full needs of the plan,
// with nothing delivered before.
TEST(BuildingsContent, EachShippedSiteHasTheSlotsOfTheLevelPlanAndWorks) {
  struct Case {
    const char* scene;
    const char* site;
    int woods, stones, planks, bricks;
  };
  const Case cases[] = {{"clearing", "Cabin", 30, 0, 0, 0},
                        {"quarry", "Well", 8, 12, 0, 0},
                        {"sawmill", "Barn", 6, 0, 12, 0}};
  for (const Case& c : cases) {
    auto session = test::ShippedSession();
    ASSERT_TRUE(session);
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(c.scene, errors)) << c.scene;
    session->GetGame().Frame(1.0f / 60);
    Scene& scene = *session->GetGame().ActiveScene();
    std::vector<Building*> sites = scene.FindObjectsOfType<Building>();
    // The scene must hold exactly one site, since the checks below look at the first one found.
    ASSERT_EQ(sites.size(), 1u) << c.scene;
    Building& site = *sites[0];
    EXPECT_EQ(site.buildingName, c.site);
    EXPECT_EQ(site.gameObject().Path(), std::string("Level/Sites/") + c.site);
    EXPECT_EQ(site.RemainedWoods(), c.woods) << c.site;
    EXPECT_EQ(site.RemainedStones(), c.stones) << c.site;
    EXPECT_EQ(site.RemainedWoodPlanks(), c.planks) << c.site;
    EXPECT_EQ(site.RemainedBricks(), c.bricks) << c.site;
    EXPECT_TRUE(site.buildingTrigger && site.completedBuilding && site.buildingSkinHolder &&
                site.greenSpace && site.confetti && site.UIParent && site.tutorialArrowPos)
        << c.site;
    // A kind the site does not need has no label at all, so code that writes counts must accept an
    // empty reference. In the clearing, for instance, logsTxt is set and stonesTxt is not.
    EXPECT_EQ(static_cast<bool>(site.logsTxt), c.woods > 0) << c.site;
    EXPECT_EQ(static_cast<bool>(site.stonesTxt), c.stones > 0) << c.site;
    EXPECT_EQ(static_cast<bool>(site.woodPlanksTxt), c.planks > 0) << c.site;
    if (site.logsTxt) {
      EXPECT_EQ(site.logsTxt->Text(), std::to_string(c.woods));
    }
    EXPECT_FALSE(site.completedBuilding->ActiveSelf());
    // The curves scale the building, so the growth must end at 1 to leave it at its own size, and
    // the shrink must end at 0 so that the skin is gone when the finished building takes its
    // place.
    EXPECT_FLOAT_EQ(site.scaleUpCurve.Evaluate(1), 1.0f);
    EXPECT_FLOAT_EQ(site.scaleDownCurve.Evaluate(1), 0.0f);
    for (const auto& slot : site.woodsTransforms) EXPECT_FALSE(slot->ActiveSelf()) << "empty";
  }
}

TEST(BuildingsContent, SawmillsCarpentryCostsTenWoodAndHasGridsOfTwenty) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ASSERT_TRUE(session->StartScene("sawmill", errors));
  // The flag is stored before the first frame, so the house is already revealed when its state is
  // checked. Revealed is not unlocked: the price of ten logs is still owed.
  session->GetGame().Prefs().SetInt("CarpentryBuilding_Active", 1);  // revealed: it shows
  session->GetGame().Frame(1.0f / 60);
  Scene& scene = *session->GetGame().ActiveScene();
  CarpentryBuilding* house = CarpentryBuilding::Instance();
  ASSERT_NE(house, nullptr);
  EXPECT_FALSE(house->IsUnlocked());
  ASSERT_EQ(house->requiredBuildingMaterials.size(), 1u);
  EXPECT_STREQ(house->requiredBuildingMaterials[0].MaterialType(), "Wood");
  EXPECT_EQ(house->requiredBuildingMaterials[0].Amount(), 10);
  EXPECT_EQ(house->requiredBuildingMaterials[0].amountTxt->Text(), "10");
  EXPECT_TRUE(house->lockedContent->ActiveSelf());
  EXPECT_FALSE(house->unlockedContent->ActiveSelf());
  CarpentryFactory* factory = scene.FindObjectOfType<CarpentryFactory>(true);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->taskableBuilding.get(), house);
  EXPECT_STREQ(factory->inputMaterial->MaterialType(), "Wood");
  EXPECT_STREQ(factory->outputMaterial->MaterialType(), "WoodPlank");
  // One pad serves two uses, taking the price while the house is locked and the factory's input
  // afterwards. The release pad must be a different one, or a truck would be loaded and unloaded
  // in the same place.
  EXPECT_EQ(factory->carriageTrigger.get(), house->carriageTrigger.get())
      << "the price is paid on the input pad";
  EXPECT_NE(factory->releaseTrigger.get(), house->carriageTrigger.get());
  EXPECT_EQ(factory->carriage.get(), scene.FindObjectOfType<CarriageData>());
  for (FactoryStack* stack : {factory->inputStack.get(), factory->outputStack.get()}) {
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->Capacity(), 20);
    // A second stack is built from the same cell size, cell count and sp, and must give the cells
    // the loaded stack holds. Comparing by index also checks their order, so a change to
    // CreateStack or to the shipped grid that moves or reorders cells fails here.
    FactoryStack fresh;
    fresh.cellSize = stack->cellSize;
    fresh.cellsCount = stack->cellsCount;
    fresh.sp = stack->sp;
    fresh.CreateStack();
    // The loop below indexes both lists with the same i, so differing lengths have to stop the
    // test here.
    ASSERT_EQ(fresh.cells.size(), stack->cells.size());
    for (size_t i = 0; i < fresh.cells.size(); ++i) {
      // Centers are computed positions and get a small tolerance; sizes must match exactly.
      EXPECT_LT(glm::length(fresh.cells[i].center - stack->cells[i].center), 1e-4f) << i;
      EXPECT_EQ(fresh.cells[i].size, stack->cells[i].size) << i;
    }
  }
}

// The templates are inspected without starting a scene or running a frame, so these checks cover
// what the content sets up and nothing that play changes.
TEST(BuildingsContent, TheOtherBuildingTemplatesComeWithTheirParts) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ContentLoader& content = session->Content();
  GameObject* brick = content.Template("BrickFactory", errors);
  GameObject* station = content.Template("UpgradeStation", errors);
  GameObject* panel = content.Template("UpgradePanel", errors);
  GameObject* ship = content.Template("Ship", errors);
  // The error list may be empty even when a template is missing, and front() on an empty vector is
  // undefined, hence the test before it.
  ASSERT_TRUE(brick && station && panel && ship) << (errors.empty() ? "" : errors.front());

  auto* kiln = brick->GetComponent<BrickFactoryBuilding>();
  ASSERT_NE(kiln, nullptr);
  // The price is read from the field itself, as no frame has run on this template.
  EXPECT_EQ(kiln->requiredBuildingMaterials[0]._amount, 20);
  auto* bricks = brick->GetComponent<BrickFactory>();
  ASSERT_NE(bricks, nullptr);
  EXPECT_STREQ(bricks->inputMaterial->MaterialType(), "Stone");
  EXPECT_STREQ(bricks->outputMaterial->MaterialType(), "Brick");
  EXPECT_EQ(bricks->inputStack->Capacity(), 20);
  EXPECT_EQ(bricks->outputStack->Capacity(), 20);

  auto* upgrades = station->GetComponent<UpgradeBuilding>();
  ASSERT_NE(upgrades, nullptr);
  EXPECT_EQ(upgrades->requiredBuildingMaterials[0]._amount, 15);
  EXPECT_TRUE(upgrades->carriageTrigger);
  auto* buttons = panel->GetComponent<UpgradeBuildingPanel>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->morePowerPrice, 20);
  EXPECT_EQ(buttons->moreCapacityPrice, 30);
  EXPECT_EQ(buttons->trailerPrice, 50);
  EXPECT_TRUE(buttons->addTrailerBtn && buttons->moreCapacityBtn && buttons->morePowerBtn &&
              buttons->trailersPriceTxt && buttons->content);
  // The panel's content starts hidden, so a panel placed in a scene does not cover the view until
  // something opens it.
  EXPECT_FALSE(buttons->content->ActiveSelf());

  auto* boat = ship->GetComponent<Ship>();
  ASSERT_NE(boat, nullptr);
  EXPECT_TRUE(boat->loadingTrigger);
}

// A level scene text with two sites, for the content check.
std::string TwoSites(const std::string& first, const std::string& second) {
  // The names are pasted into the JSON without escaping, so they must not contain quotes or
  // backslashes. Both sites carry only a buildingName, which keeps the name as the one thing that
  // differs between cases.
  return R"({"name": "dup", "objects": [{"name": "Level", "components": {"GameManager": {}},
    "children": [{"name": "A", "components": {"Building": {"buildingName": ")" +
         first + R"("}}}, {"name": "B", "components": {"Building": {"buildingName": ")" + second +
         R"("}}}]}]})";
}

TEST(BuildingsContent, TheCheckRefusesSitesSharingANameOrEndingInAKeySuffix) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  struct Case {
    const char* first;
    const char* second;
    const char* problem;  // empty: accepted
  };
  // A site stores its state under keys made from its name, so some names collide. Cabin keeps its
  // remaining wood in 1_Cabin_rw, and a site named Cabin_rw would keep its completed mark under
  // that very key. Well_start is refused although no Well stands beside it, so the suffix alone is
  // enough.
  const Case cases[] = {
      {"Cabin", "Well", ""},
      {"Cabin", "Cabin", "share the name 'Cabin'"},
      {"Cabin", "Cabin_rw", "'Cabin_rw' ends in '_rw'"},
      {"Well_start", "Barn", "ends in '_start'"},
      {"Barn_rb", "Hall", "ends in '_rb'"},
  };
  for (const Case& c : cases) {
    // The list is new for each case, so the message read below cannot come from an earlier one.
    std::vector<std::string> errors;
    auto scene =
        session->Content().BuildSceneText(TwoSites(c.first, c.second), "dup.json", "", errors);
    // An empty problem text marks the pair that must load; for the others a null scene and a
    // matching message are both required.
    if (*c.problem == 0) {
      EXPECT_TRUE(scene) << c.first << "/" << c.second << ": "
                         << (errors.empty() ? "" : errors.front());
      continue;
    }
    EXPECT_FALSE(scene) << c.first << "/" << c.second;
    // This has to stop the test, because the next line reads the first message.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.problem), std::string::npos) << errors.front();
  }
}

// What of a building the player sees: its renderers and texts shown in the hierarchy.
int Drawn(const GameObject& root) {
  // The search takes in inactive objects too, and each one adds 1 only if it and its parents are
  // active. A part switched on under a hidden house therefore counts as 0.
  int drawn = 0;
  for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true))
    drawn += r->gameObject().ActiveInHierarchy();
  for (const WorldText* t : root.GetComponentsInChildren<WorldText>(true))
    drawn += t->gameObject().ActiveInHierarchy();
  return drawn;
}

// The level plan hides the carpentry, the brick factory and the upgrade station until their
// tutorial reveals them (harbour shows all three from the start). A hidden one draws nothing;
// revealed in play it pops in over its reveal clip, growing past its size and settling on it,
// locked; revealed before, it stands there from the first frame.
TEST(BuildingsContent, TheHousesAreHiddenUntilRevealedAndPopInWhenRevealed) {
  struct Case {
    const char* scene;
    const char* house;
    const char* part;  // a part of its look that the reveal grows
    bool shownAtStart;
  };
  const Case cases[] = {{"sawmill", "Carpentry", "House", false},
                        {"kiln", "BrickFactory", "House", false},
                        {"workshop", "UpgradeStation", "Garage", false},
                        {"harbour", "Carpentry", "House", true},
                        {"harbour", "BrickFactory", "House", true},
                        {"harbour", "UpgradeStation", "Garage", true}};
  // Each case runs twice, in separate sessions so that no stored flag carries over. Only sawmill,
  // kiln and workshop without the earlier reveal go on to the pop-in; the other nine runs end once
  // the house is seen standing.
  for (const Case& c : cases) {
    const std::string what = std::string(c.scene) + " " + c.house;
    for (bool revealedBefore : {false, true}) {
      auto session = test::ShippedSession();
      ASSERT_TRUE(session);
      Game& game = session->GetGame();
      std::vector<std::string> errors;
      ASSERT_TRUE(session->StartScene(c.scene, errors)) << what;
      GameObject* root = game.ActiveScene()->Find(c.house);
      ASSERT_TRUE(root) << what;
      // The lookup by base type lets one path serve the three kinds of house.
      auto* house = root->GetComponent<TaskableBuilding>();
      // The key is the building's own name plus _Active, as in CarpentryBuilding_Active. It is
      // stored before the first frame, so the house starts revealed instead of popping in.
      if (revealedBefore) game.Prefs().SetInt(house->BuildingName() + "_Active", 1);
      game.Frame(1.0f / 60);
      const bool shown = c.shownAtStart || revealedBefore;
      EXPECT_EQ(house->IsActive(), shown) << what;
      if (shown) {
        EXPECT_GT(Drawn(*root), 5) << what << ": it stands there from the first frame";
        continue;
      }
      EXPECT_EQ(Drawn(*root), 0) << what << ": nothing of it is drawn";

      house->SetIsActive(true);
      GameObject* part = game.ActiveScene()->Find(std::string(c.house) + "/" + c.part);
      ASSERT_TRUE(part) << what;
      // The full size is read before another frame runs, because the reveal clip changes this
      // scale from then on. The checks below compare against it, so reading it later would measure
      // the part against an already shrunken size.
      const glm::vec3 full = part->transform().LocalScale();
      game.Frame(1.0f / 60);
      game.Frame(1.0f / 60);
      EXPECT_GT(Drawn(*root), 5) << what << ": shown at once";
      // The part must be drawn and still under half its size after two frames; a house that
      // appeared at full size would fail here.
      EXPECT_LT(part->transform().LocalScale().x, 0.5f * full.x) << what << ": small at first";
      float most = 0.0f;
      // One second of frames has to cover the rest of the clip. The loop keeps the largest ratio
      // seen, since the overshoot is brief and the last frame alone would not show it.
      for (int frame = 0; frame < 60; ++frame) {
        game.Frame(1.0f / 60);
        most = std::max(most, part->transform().LocalScale().x / full.x);
      }
      EXPECT_GT(most, 1.05f) << what << ": it pops past its size";
      // The scale must return to the value read before the clip, so the pop leaves no lasting
      // change in size.
      EXPECT_NEAR(part->transform().LocalScale().x, full.x, 1e-4f) << what << ": and settles";
      // Revealing must not unlock: the house shows its locked side, and its price is still to be
      // paid.
      EXPECT_TRUE(house->lockedContent->ActiveInHierarchy()) << what;
      EXPECT_FALSE(house->unlockedContent->ActiveInHierarchy()) << what;
    }
  }
}

}  // namespace
}  // namespace hw
