// Checks the boot and level scenes and the assets this game layer ships against the registered
// component and asset classes: every type is registered, every field is one its class lists,
// every "asset:" reference names an asset and every "@" reference names an object of the scene.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "GameComponents.h"
#include "app/GameSession.h"
#include "buildings/Building.h"
#include "core/GameEventCollector.h"
#include "core/GameEventsManager.h"
#include "core/GameResourceManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace hw {
namespace {

using Json = nlohmann::json;

// The names a class lists in Reflect.
class NameCollector : public Fields {
 public:
  // The overrides record the name and leave the value alone, so Reflect can run on a newly created
  // object with no content loaded into it.
  std::set<std::string> names;
  void Bool(const char* n, bool&) override { names.insert(n); }
  void Int(const char* n, int&) override { names.insert(n); }
  void Float(const char* n, float&) override { names.insert(n); }
  void String(const char* n, std::string&) override { names.insert(n); }
  void Vec2(const char* n, glm::vec2&) override { names.insert(n); }
  void Vec3(const char* n, glm::vec3&) override { names.insert(n); }
  void Vec4(const char* n, glm::vec4&) override { names.insert(n); }
  void Quat(const char* n, glm::quat&) override { names.insert(n); }
  void Ref(const char* n, const RefSlot&) override { names.insert(n); }
  // Only the list's own name is noted. Its slot is not opened, and the same goes for Struct, so
  // names inside nested values are not compared.
  void List(const char* n, const ListSlot&) override { names.insert(n); }
  void Struct(const char* n, const StructSlot&) override { names.insert(n); }
  void Handler(const char* n, HandlerRef&) override { names.insert(n); }
};

// Parsing runs with exceptions off: malformed text gives a discarded value, for which is_object()
// is false. Callers that assert is_object() therefore stop with a test failure instead of an
// exception.
Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  return Json::parse(in, nullptr, false);
}

TypeRegistry Registry() {
  TypeRegistry registry;
  RegisterPlatformTypes(registry);
  RegisterGameTypes(registry);
  return registry;
}

// Adds the path of the object and of everything below it, parents first. A root "HUD" with a child
// "Toast" gives "HUD" and "HUD/Toast". Siblings that share a name fall together into one entry,
// since the result is a set.
void CollectPaths(const Json& object, const std::string& parent, std::set<std::string>& paths) {
  const std::string path =
      parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
  paths.insert(path);
  for (const Json& child : object.value("children", Json::array()))
    CollectPaths(child, path, paths);
}

// Every string value below `value`, for reference checks.
void Strings(const Json& value, std::vector<std::string>& out) {
  // For objects the loop visits the values and not the keys, so a reference is found at any depth
  // of lists and structs, while field names are never taken for one.
  if (value.is_string()) out.push_back(value.get<std::string>());
  if (value.is_array() || value.is_object())
    for (const Json& v : value) Strings(v, out);
}

const char* const kScenes[] = {"boot", "clearing", "quarry", "sawmill"};

TEST(ShippedContent, AssetsNameRegisteredClassesAndTheirFields) {
  const TypeRegistry registry = Registry();
  const Json assets = ReadJson(HW_CONTENT_DIR "/assets.json");
  ASSERT_TRUE(assets.is_object());
  for (const auto& [name, entry] : assets.items()) {
    const AssetType* type = registry.FindAsset(entry.value("type", ""));
    ASSERT_NE(type, nullptr) << name << ": unknown type " << entry.value("type", "");
    // Has to stop the test here, because create is called next.
    ASSERT_NE(type->create, nullptr) << name;
    auto asset = type->create();
    NameCollector fields;
    asset->Reflect(fields);
    for (const auto& [field, value] : entry.items())
      if (field != "type") {
        // "type" selects the class and is no field of it, hence the exception. The check runs one
        // way: a field the class lists but the entry omits is fine.
        EXPECT_TRUE(fields.names.count(field)) << name << "." << field;
      }
  }
  // The scene list names shipped scenes.
  for (const Json& scene : assets["LevelScenes"]["scenes"])
    EXPECT_TRUE(
        std::ifstream(std::string(HW_CONTENT_DIR "/scenes/") + scene.get<std::string>() + ".json")
            .good())
        << scene;
}

TEST(ShippedContent, ScenesUseRegisteredComponentsFieldsAndResolvableReferences) {
  const TypeRegistry registry = Registry();
  const Json assets = ReadJson(HW_CONTENT_DIR "/assets.json");
  for (const char* sceneName : kScenes) {
    const Json scene = ReadJson(std::string(HW_CONTENT_DIR "/scenes/") + sceneName + ".json");
    ASSERT_TRUE(scene.is_object()) << sceneName;
    // The name inside the file must equal the file's own name.
    EXPECT_EQ(scene.value("name", ""), sceneName);
    std::set<std::string> paths;
    // All paths are gathered before any object is checked, because an "@" reference may point to
    // an object that comes later in the file.
    for (const Json& root : scene["objects"]) CollectPaths(root, "", paths);

    // A std::function, so that the lambda can call itself through the captured name. A failed
    // ASSERT inside it returns from that one call: the rest of the object and its children are
    // skipped, while its siblings are still checked.
    std::function<void(const Json&, const std::string&)> check = [&](const Json& object,
                                                                     const std::string& parent) {
      const std::string path =
          parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
      const Json components = object.value("components", Json::object());
      for (const auto& [key, fieldsJson] : components.items()) {
        // Drops a "#" suffix from the key: "AudioSource#2" gives "AudioSource". Without a "#",
        // find returns npos and substr keeps the whole key.
        const std::string typeName = key.substr(0, key.find('#'));
        const ComponentType* type = registry.FindComponent(typeName);
        ASSERT_NE(type, nullptr) << sceneName << " " << path << ": unknown " << typeName;
        auto component = type->create();
        NameCollector fields;
        component->Reflect(fields);
        for (const auto& [field, value] : fieldsJson.items()) {
          EXPECT_TRUE(fields.names.count(field)) << sceneName << " " << path << " " << field;
          std::vector<std::string> strings;
          Strings(value, strings);
          for (const std::string& s : strings) {
            // rfind from position 0 can match only at the start, so this is a prefix test.
            // "asset:MuteIcon" loses its six-character prefix and "MuteIcon" must be a key of
            // assets.json.
            if (s.rfind("asset:", 0) == 0) {
              EXPECT_TRUE(assets.contains(s.substr(6))) << sceneName << " " << path << " " << s;
            }
            if (s.rfind("@", 0) == 0) {
              // The text after "@" must be a full path from a root object, as in "@HUD/Toast", not
              // just an object's name.
              EXPECT_TRUE(paths.count(s.substr(1))) << sceneName << " " << path << " " << s;
            }
          }
        }
      }
      for (const Json& child : object.value("children", Json::array())) check(child, path);
    };
    for (const Json& root : scene["objects"]) check(root, "");
  }
}

TEST(ShippedContent, LevelScenesHoldTheirManagersAndThePlannedSites) {
  struct Plan {
    const char* scene;
    const char* site;
    std::map<std::string, size_t> needs;  // slot list -> slot count
  };
  // A slot list left out of needs is expected to be empty, so a stray slot in the scene fails as
  // well as a lacking one.
  const Plan plans[] = {
      {"clearing", "Cabin", {{"woodsTransforms", 30}}},
      {"quarry", "Well", {{"woodsTransforms", 8}, {"stonesTransforms", 12}}},
      {"sawmill", "Barn", {{"woodsTransforms", 6}, {"woodPlanksTransforms", 12}}},
  };
  for (const Plan& plan : plans) {
    const Json scene = ReadJson(std::string(HW_CONTENT_DIR "/scenes/") + plan.scene + ".json");
    std::set<std::string> components;
    Json building;
    std::function<void(const Json&)> visit = [&](const Json& o) {
      const Json own = o.value("components", Json::object());
      for (const auto& [key, v] : own.items()) {
        // The key is kept whole, with any "#" suffix, so the managers looked up below must stand
        // under their bare names.
        components.insert(key);
        // Copied, not referenced, because own is a local that ends with this call. If two
        // buildings carried the site's name, the last one visited would count.
        if (key == "Building" && v.value("buildingName", "") == plan.site) building = v;
      }
      for (const Json& child : o.value("children", Json::array())) visit(child);
    };
    for (const Json& root : scene["objects"]) visit(root);
    for (const char* manager : {"GameResourceManager", "GameEventsManager", "GameEventCollector",
                                "LevelManager", "GameManager"})
      EXPECT_TRUE(components.count(manager)) << plan.scene << " lacks " << manager;
    // Still null if no building matched. The assertion must come before building.value(), which
    // throws on anything but an object.
    ASSERT_TRUE(building.is_object()) << plan.scene << " lacks " << plan.site;
    for (const char* list :
         {"woodsTransforms", "stonesTransforms", "woodPlanksTransforms", "bricksTransforms"}) {
      // For "Well" this gives 8 woods, 12 stones and 0 for both planks and bricks.
      const size_t expected = plan.needs.count(list) ? plan.needs.at(list) : 0;
      EXPECT_EQ(building.value(list, Json::array()).size(), expected) << plan.site << " " << list;
    }
  }
}

// The same content through the real loader, made live as the game makes it.
TEST(ShippedContent, LoadsAndEveryLevelSceneStartsWithItsManagersAndSite) {
  GameOptions options;
  options.persistent = false;
  options.echoLog = false;
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  // The message is evaluated only when the assertion fails, so front() is not called on an empty
  // list after a success. It does rely on Create adding an error whenever it returns nothing.
  ASSERT_TRUE(session) << errors.front();
  const std::vector<std::string> problems = session->Content().CheckAll();
  EXPECT_TRUE(problems.empty()) << problems.front();

  const std::pair<const char*, const char*> levels[] = {
      {"clearing", "Cabin"}, {"quarry", "Well"}, {"sawmill", "Barn"}};
  for (const auto& [scene, site] : levels) {
    // One session plays the three levels in turn, so the instances have to be fetched again after
    // each start.
    ASSERT_TRUE(session->StartScene(scene, errors)) << scene;
    ASSERT_NE(GameResourceManager::Instance(), nullptr) << scene;
    // The same count holds for every level; adding or removing a data source means changing it
    // here.
    EXPECT_EQ(GameResourceManager::Instance()->DataSources().size(), 9u) << scene;
    ASSERT_NE(GameEventsManager::Instance(), nullptr) << scene;
    EXPECT_NE(GameEventCollector::Instance(), nullptr) << scene;
    ASSERT_NE(LevelManager::Instance(), nullptr) << scene;
    EXPECT_EQ(LevelManager::Instance()->allScenes,
              (std::vector<std::string>{"clearing", "quarry", "sawmill"}))
        << scene;
    ASSERT_NE(GameManager::Instance(), nullptr) << scene;
    const GameManager& manager = *GameManager::Instance();
    EXPECT_TRUE(manager.cameraTransform && manager.victoryCamera && manager.confettiParticles)
        << scene;
    // Asserted before the list is indexed below, since reading element 0 of an empty vector is
    // undefined.
    ASSERT_EQ(manager.Buildings().size(), 1u) << scene;
    EXPECT_EQ(manager.Buildings()[0]->buildingName, site);
    // The checks above look at the level before this test runs a frame; the two below look at it
    // one sixtieth of a second later.
    session->GetGame().Frame(1.0f / 60);
    // With a single site in the level, the last building has to be that same object.
    EXPECT_EQ(manager.LastBuilding(), manager.Buildings()[0]) << scene;
    EXPECT_FALSE(manager.victoryCamera->ActiveSelf()) << scene;
  }
}

}  // namespace
}  // namespace hw
