// The shipped level scenes follow the level plan, and the shipped content loads: the loader's
// own check over every asset, template and scene, then each level scene made live.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/GameSession.h"
#include "buildings/Building.h"
#include "core/Events.h"
#include "core/Values.h"
#include "flow/Levels.h"
#include "platform/engine/Scene.h"
#include "support/ShippedSession.h"

namespace hw {
namespace {

using Json = nlohmann::json;

// A file that can't be opened fails the test but does not stop it. Passing false for exceptions
// makes malformed text come back as a discarded value instead of a throw.
Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  return Json::parse(in, nullptr, false);
}

// Reads the scene files as plain JSON, without the loader, and compares them with a plan written
// out by hand. A change to the sites or slot counts of a scene has to be made in the plan as well.
TEST(ShippedContent, LevelScenesHoldTheirManagersAndThePlannedSites) {
  struct Site {
    const char* name;
    std::map<std::string, size_t> needs;  // slot list -> slot count
  };
  struct Plan {
    const char* scene;
    std::vector<Site> sites;
  };
  const Plan plans[] = {
      {"clearing", {{"Cabin", {{"woodsTransforms", 30}}}}},
      {"quarry", {{"Well", {{"woodsTransforms", 8}, {"stonesTransforms", 12}}}}},
      {"sawmill", {{"Barn", {{"woodsTransforms", 6}, {"woodPlanksTransforms", 12}}}}},
      {"kiln",
       {{"Tower", {{"woodsTransforms", 10}, {"stonesTransforms", 10}, {"bricksTransforms", 12}}}}},
      {"workshop",
       {{"Mill", {{"woodsTransforms", 20}, {"stonesTransforms", 10}}},
        {"Dock", {{"woodsTransforms", 10}}}}},
      {"harbour",
       {{"Hall",
         {{"woodsTransforms", 20},
          {"stonesTransforms", 10},
          {"woodPlanksTransforms", 10},
          {"bricksTransforms", 10}}},
        {"Lighthouse", {{"stonesTransforms", 15}, {"bricksTransforms", 10}}}}},
  };
  for (const Plan& plan : plans) {
    const Json scene = ReadJson(std::string(HW_CONTENT_DIR "/scenes/") + plan.scene + ".json");
    std::set<std::string> components;
    std::map<std::string, Json> buildings;
    // A std::function, because the lambda has to call itself by name for templates and children.
    // It captures by reference and fills the two collections above.
    std::function<void(const Json&)> visit = [&](const Json& o) {
      // An object made from a template holds what the template holds.
      if (o.contains("template"))
        visit(ReadJson(std::string(HW_CONTENT_DIR "/templates/") +
                       o["template"].get<std::string>() + ".json"));
      // Kept in a named variable because items() refers to the object it is called on, and value()
      // returns a temporary. The template is visited first, so a Building written on the object
      // itself replaces the template's entry of the same name as a whole; the two are not merged.
      const Json own = o.value("components", Json::object());
      for (const auto& [key, v] : own.items()) {
        components.insert(key);
        if (key == "Building") buildings[v.value("buildingName", "")] = v;
      }
      for (const Json& child : o.value("children", Json::array())) visit(child);
    };
    for (const Json& root : scene["objects"]) visit(root);
    for (const char* manager : {"GameResourceManager", "GameEventsManager", "GameEventCollector",
                                "LevelManager", "GameManager"})
      EXPECT_TRUE(components.count(manager)) << plan.scene << " lacks " << manager;
    // The count catches a site that is not in the plan, and the loop below catches a planned one
    // that is absent. Buildings are keyed by name, so two with the same name count as one.
    EXPECT_EQ(buildings.size(), plan.sites.size()) << plan.scene;
    for (const Site& site : plan.sites) {
      ASSERT_TRUE(buildings.count(site.name)) << plan.scene << " lacks " << site.name;
      const Json& building = buildings[site.name];
      for (const char* list :
           {"woodsTransforms", "stonesTransforms", "woodPlanksTransforms", "bricksTransforms"}) {
        // A list the plan does not mention must have no slots, so extra material fails too. For
        // the Cabin, woodsTransforms expects 30 and the other three expect 0; a list absent from
        // the JSON counts as empty.
        const size_t expected = site.needs.count(list) ? site.needs.at(list) : 0;
        EXPECT_EQ(building.value(list, Json::array()).size(), expected) << site.name << " " << list;
      }
    }
  }
}

// The same content through the real loader, made live as the game makes it.
TEST(ShippedContent, LoadsAndEveryLevelSceneStartsWithItsManagersAndSites) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  const std::vector<std::string> problems = session->Content().CheckAll();
  // The message is built only when the check fails, and then there is at least one problem, so
  // front() is not called on an empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front();

  // The order is the level order: level 1 plays clearing, level 4 plays kiln, and level 7 starts
  // again at clearing. Every level scene carries the whole list in its LevelManager, so each copy
  // is compared; one that differs would change the next level depending on the scene being played.
  const std::vector<std::string> order = {"clearing", "quarry",   "sawmill",
                                          "kiln",     "workshop", "harbour"};
  const std::pair<const char*, std::vector<std::string>> levels[] = {
      {"clearing", {"Cabin"}}, {"quarry", {"Well"}},           {"sawmill", {"Barn"}},
      {"kiln", {"Tower"}},     {"workshop", {"Mill", "Dock"}}, {"harbour", {"Hall", "Lighthouse"}}};
  for (const auto& [scene, names] : levels) {
    ASSERT_TRUE(session->StartScene(scene, errors)) << scene;
    // The managers that are dereferenced below are asserted, which ends the test on null; the
    // event collector is only tested for presence, so an expectation is enough.
    ASSERT_NE(GameResourceManager::Instance(), nullptr) << scene;
    EXPECT_EQ(GameResourceManager::Instance()->DataSources().size(), 10u) << scene;
    ASSERT_NE(GameEventsManager::Instance(), nullptr) << scene;
    EXPECT_NE(GameEventCollector::Instance(), nullptr) << scene;
    ASSERT_NE(LevelManager::Instance(), nullptr) << scene;
    EXPECT_EQ(LevelManager::Instance()->allScenes, order) << scene;
    ASSERT_NE(GameManager::Instance(), nullptr) << scene;
    const GameManager& manager = *GameManager::Instance();
    EXPECT_TRUE(manager.cameraTransform && manager.victoryCamera && manager.confettiParticles)
        << scene;
    // The sizes must match before the loop indexes both lists. The order matters as well as the
    // names, since the first building is the one followed at the start of a level.
    ASSERT_EQ(manager.Buildings().size(), names.size()) << scene;
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(manager.Buildings()[i]->buildingName, names[i]) << scene;
    // One frame lets the manager run its check on the new scene. With nothing delivered, it must
    // follow the first site and leave the victory camera off.
    session->GetGame().Frame(1.0f / 60);
    EXPECT_EQ(manager.LastBuilding(), manager.Buildings()[0]) << scene;
    EXPECT_FALSE(manager.victoryCamera->ActiveSelf()) << scene;
  }
}

}  // namespace
}  // namespace hw
