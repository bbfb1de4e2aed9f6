// The shipped levels hold the level plan's numbers, read from the live scenes: trees and rocks,
// what each site needs, the houses' prices, the factories' grids, the upgrade prices, the ship
// and the obstacles; and what the tutorials and a new player rely on: the marked jungle, the
// arrow points, a first site that needs wood, names that keep stored progress apart, targets
// close enough to drive between, and a clean start.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/Ship.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/Upgrade.h"
#include "fields/Sources.h"
#include "flow/Levels.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/services/HeadlessServices.h"
#include "skins/CoinFlight.h"
#include "skins/Shop.h"
#include "support/ShippedSession.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw {
namespace {

struct SitePlan {
  std::string name;
  int wood, stone, planks, bricks;
};

struct LevelPlan {
  std::string scene;
  size_t trees, rocks;
  std::vector<SitePlan> sites;           // in the order the game manager finds them
  std::map<std::string, int> houseWood;  // BuildingName -> wood to unlock
  bool ship;
  size_t obstacles;  // fences and boulders
  bool revealed;     // every house shown from the start
  int reward;        // money per site completed
};

const std::vector<LevelPlan>& Plans() {
  static const std::vector<LevelPlan> plans = {
      {"clearing", 18, 0, {{"Cabin", 30, 0, 0, 0}}, {}, false, 0, false, 40},
      {"quarry", 10, 10, {{"Well", 8, 12, 0, 0}}, {}, false, 0, false, 40},
      {"sawmill", 16, 0, {{"Barn", 6, 0, 12, 0}}, {{"CarpentryBuilding", 10}}, false, 0, false, 40},
      {"kiln",
       12,
       12,
       {{"Tower", 10, 10, 0, 12}},
       {{"BrickFactoryBuilding", 20}},
       false,
       0,
       false,
       50},
      {"workshop",
       18,
       8,
       {{"Mill", 20, 10, 0, 0}, {"Dock", 10, 0, 0, 0}},
       {{"UpgradeBuilding", 15}},
       true,
       0,
       false,
       40},
      {"harbour",
       20,
       14,
       {{"Hall", 20, 10, 10, 10}, {"Lighthouse", 0, 15, 0, 10}},
       {{"CarpentryBuilding", 10}, {"BrickFactoryBuilding", 20}, {"UpgradeBuilding", 15}},
       true,
       6,
       true,
       50},
  };
  return plans;
}

glm::vec2 Flat(const GameObject& o) {
  const glm::vec3 p = o.transform().Position();
  return {p.x, p.z};
}

TEST(LevelPlan, TheSceneListPlaysTheSixLevelsInOrder) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ASSERT_TRUE(session->StartScene("clearing", errors));
  ASSERT_NE(LevelManager::Instance(), nullptr);
  std::vector<std::string> order;
  for (const LevelPlan& plan : Plans()) order.push_back(plan.scene);
  EXPECT_EQ(LevelManager::Instance()->allScenes, order);
}

TEST(LevelPlan, EveryLevelHoldsThePlannedFieldsSitesPricesAndGrids) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  for (const LevelPlan& plan : Plans()) {
    SCOPED_TRACE(plan.scene);
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(plan.scene, errors));
    Game& game = session->GetGame();
    game.Frame(1.0f / 60);
    Scene& scene = *game.ActiveScene();

    // fields
    EXPECT_EQ(scene.FindObjectsOfType<TreeData>(true).size(), plan.trees);
    EXPECT_EQ(scene.FindObjectsOfType<RockData>(true).size(), plan.rocks);
    size_t marked = 0;
    for (JungleData* jungle : scene.FindObjectsOfType<JungleData>(true))
      marked += jungle->choosedForTutorial;
    EXPECT_EQ(marked, 1u) << "one jungle for the tree tutorial";

    // sites, in the order the game manager keeps them
    ASSERT_NE(GameManager::Instance(), nullptr);
    const auto& sites = GameManager::Instance()->Buildings();
    ASSERT_EQ(sites.size(), plan.sites.size());
    for (size_t i = 0; i < sites.size(); ++i) {
      const Building& site = *sites[i];
      const SitePlan& want = plan.sites[i];
      EXPECT_EQ(site.buildingName, want.name);
      EXPECT_EQ(site.RemainedWoods(), want.wood) << want.name;
      EXPECT_EQ(site.RemainedStones(), want.stone) << want.name;
      EXPECT_EQ(site.RemainedWoodPlanks(), want.planks) << want.name;
      EXPECT_EQ(site.RemainedBricks(), want.bricks) << want.name;
      EXPECT_FALSE(site.Completed()) << want.name;
    }

    // houses and their factories
    std::map<std::string, int> prices;
    for (TaskableBuilding* house : scene.FindObjectsOfType<TaskableBuilding>(true)) {
      EXPECT_FALSE(prices.count(house->BuildingName())) << "two " << house->BuildingName();
      int wood = 0;
      for (const RequiredBuildingMaterial& r : house->requiredBuildingMaterials) {
        EXPECT_STREQ(r.MaterialType(), "Wood") << house->BuildingName();
        wood += r.Amount();
      }
      prices[house->BuildingName()] = wood;
      EXPECT_FALSE(house->IsUnlocked()) << house->BuildingName();
      if (plan.revealed) {
        EXPECT_TRUE(house->IsActive()) << house->BuildingName() << " is revealed";
      }
    }
    EXPECT_EQ(prices, plan.houseWood);
    for (FactoryBuilding* factory : scene.FindObjectsOfType<FactoryBuilding>(true)) {
      ASSERT_TRUE(factory->inputStack && factory->outputStack);
      EXPECT_EQ(factory->inputStack->Capacity(), 20) << factory->gameObject().Path();
      EXPECT_EQ(factory->outputStack->Capacity(), 20) << factory->gameObject().Path();
      ASSERT_TRUE(factory->taskableBuilding);
      EXPECT_EQ(factory->taskableBuilding->gameObject().Path(), factory->gameObject().Path());
    }

    // the station's panel and the ship
    UpgradeBuildingPanel* panel = scene.FindObjectOfType<UpgradeBuildingPanel>(true);
    EXPECT_EQ(panel != nullptr, plan.houseWood.count("UpgradeBuilding") > 0);
    if (panel) {
      EXPECT_EQ(panel->morePowerPrice, 20);
      EXPECT_EQ(panel->moreCapacityPrice, 30);
      // Upgrades are stored per level: in harbour a player may meet the trailer's tutorial with
      // a new player's thirty cells (its second chance), so the trailer costs no more there.
      EXPECT_EQ(panel->trailerPrice, plan.revealed ? 30 : 50);
    }
    EXPECT_EQ(scene.FindObjectsOfType<Ship>(true).size(), plan.ship ? 1u : 0u);
    const std::vector<SiteReward*> rewards = scene.FindObjectsOfType<SiteReward>(true);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->reward, plan.reward);
    EXPECT_EQ(scene.FindObjectsOfType<ObstacleTrigger>(true).size(), plan.obstacles);

    // the truck a new player has: thirty cells
    CarriageData* truck = scene.FindObjectOfType<CarriageData>();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->StackPoses().size(), 30u);
  }
}

// A player who never sells at a ship earns the sites' rewards alone: enough for the cheapest
// skin on sale by the end of level 3 and for every skin by the end of level 12 (the scenes
// repeat as a cycle).
TEST(LevelPlan, TheSitesRewardsAloneBuyTheFirstSkinByLevelThreeAndAllByLevelTwelve) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ASSERT_TRUE(session->StartScene("clearing", errors));
  std::vector<int> prices;
  for (const ShopItemBtn* item :
       session->GetGame().ActiveScene()->FindObjectsOfType<ShopItemBtn>(true))
    if (item->skin && item->skin->IsLocked()) prices.push_back(item->price);
  ASSERT_FALSE(prices.empty());
  std::sort(prices.begin(), prices.end());
  int all = 0;
  for (int price : prices) all += price;
  int earned = 0;
  for (int level = 1; level <= 12; ++level) {
    const LevelPlan& plan = Plans()[static_cast<size_t>(level - 1) % Plans().size()];
    earned += plan.reward * static_cast<int>(plan.sites.size());
    if (level == 3) {
      EXPECT_GE(earned, prices.front()) << "after level 3";
    }
  }
  EXPECT_GE(earned, all) << "after level 12";
}

TEST(LevelPlan, EveryLevelGivesTheTutorialsAndThePlayerWhatTheyNeed) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  for (const LevelPlan& plan : Plans()) {
    SCOPED_TRACE(plan.scene);
    Game& game = session->GetGame();
    auto log = std::make_unique<MemoryLog>();
    const MemoryLog& lines = *log;
    game.SetLog(std::move(log));
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(plan.scene, errors));
    for (int i = 0; i < 120; ++i) game.Frame(1.0f / 60);
    EXPECT_TRUE(lines.lines.empty()) << lines.lines.front();
    Scene& scene = *game.ActiveScene();

    // The site the first-building tutorial finds first takes wood.
    const auto& sites = GameManager::Instance()->Buildings();
    ASSERT_FALSE(sites.empty());
    EXPECT_GT(sites.front()->RemainedWoods(), 0);

    // Where the truck meets each target, and the arrow point above it.
    std::vector<std::pair<std::string, glm::vec2>> targets;
    auto target = [&](const std::string& what, const GameObject* zone, const GameObject* arrow) {
      EXPECT_TRUE(zone) << what << " has no zone";
      EXPECT_TRUE(arrow) << what << " has no arrow point";
      if (zone) targets.push_back({what, Flat(*zone)});
    };
    for (ResourcesAreaData* area : scene.FindObjectsOfType<ResourcesAreaData>(true)) {
      EXPECT_TRUE(area->boundingTrigger) << area->gameObject().Path();
      target(area->gameObject().Path(),
             area->boundingTrigger ? &area->boundingTrigger->gameObject() : nullptr,
             area->tutorialArrowPos);
    }
    for (const auto& site : sites)
      target(site->buildingName,
             site->buildingTrigger ? &site->buildingTrigger->gameObject() : nullptr,
             site->tutorialArrowPos);
    for (TaskableBuilding* house : scene.FindObjectsOfType<TaskableBuilding>(true))
      target(house->BuildingName(),
             house->carriageTrigger ? &house->carriageTrigger->gameObject() : nullptr,
             house->tutorialArrowPos);
    for (FactoryBuilding* factory : scene.FindObjectsOfType<FactoryBuilding>(true)) {
      const std::string path = factory->gameObject().Path();
      target(path + " input",
             factory->carriageTrigger ? &factory->carriageTrigger->gameObject() : nullptr,
             factory->tutorialArrowPos);
      target(path + " output",
             factory->releaseTrigger ? &factory->releaseTrigger->gameObject() : nullptr,
             factory->tutorialArrowPos);
    }
    for (Ship* ship : scene.FindObjectsOfType<Ship>(true))
      target("Ship", ship->loadingTrigger ? &ship->loadingTrigger->gameObject() : nullptr,
             &ship->gameObject());

    // About 120 x 120 units, and no two targets more than eight seconds' drive apart.
    const CarriageData* truck = scene.FindObjectOfType<CarriageData>();
    ASSERT_NE(truck, nullptr);
    const float reach = truck->moveSpeed * 8.0f;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& [what, at] : targets) {
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
      for (const auto& [other, there] : targets)
        EXPECT_LE(glm::length(at - there), reach) << what << " to " << other;
    }
    EXPECT_LE(hi.x - lo.x, 120.0f);
    EXPECT_LE(hi.y - lo.y, 120.0f);

    // Zones of different targets do not overlap, so the truck is never served twice at once;
    // a site's zone may hold nothing else. A factory's house takes its price on the factory's
    // input pad (one zone: the house's while locked, the factory's once open).
    std::vector<std::pair<std::string, const Collider*>> zones;
    for (const auto& site : sites)
      zones.push_back(
          {site->buildingName, site->buildingTrigger->gameObject().GetComponent<Collider>()});
    for (TaskableBuilding* house : scene.FindObjectsOfType<TaskableBuilding>(true))
      zones.push_back(
          {house->BuildingName(), house->carriageTrigger->gameObject().GetComponent<Collider>()});
    for (FactoryBuilding* factory : scene.FindObjectsOfType<FactoryBuilding>(true)) {
      if (factory->carriageTrigger.get() != factory->taskableBuilding->carriageTrigger.get())
        zones.push_back({"input", factory->carriageTrigger->gameObject().GetComponent<Collider>()});
      zones.push_back({"output", factory->releaseTrigger->gameObject().GetComponent<Collider>()});
    }
    for (Ship* ship : scene.FindObjectsOfType<Ship>(true))
      zones.push_back({"Ship", ship->loadingTrigger->gameObject().GetComponent<Collider>()});
    for (size_t i = 0; i < zones.size(); ++i)
      for (size_t j = i + 1; j < zones.size(); ++j) {
        ASSERT_TRUE(zones[i].second && zones[j].second);
        ColliderShape a, b;
        zones[i].second->ComputeWorldShape(a);
        zones[j].second->ComputeWorldShape(b);
        EXPECT_FALSE(ColliderShape::Overlap(a, b)) << zones[i].first << " and " << zones[j].first;
      }
  }
}

}  // namespace
}  // namespace hw
