/*
 * Every scene here is built in code when its name is asked for, and the managers in it are wired
 * to one shared set of assets. SpineWorld adds those assets to its game first, then installs a
 * scene source that reads the level lists at each load, so loading a name again gives new objects
 * around the same assets. The tests drive it through Enter, Boot and Run, then look objects up by
 * path in whichever scene is active.
 */
#pragma once
// Small worlds for the value, event and level-flow tests: one asset of every value and event
// class, and a scene source that builds a boot scene and level scenes in code.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "buildings/Building.h"
#include "core/Events.h"
#include "core/Panels.h"
#include "core/TruckSpecs.h"
#include "core/Values.h"
#include "flow/Levels.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"

namespace hw::test {

// Plain pointers that own nothing: the game's asset store holds the objects, so a copy of this
// struct is cheap but must not be used after that game is gone.
struct SpineAssets {
  Cash* cash = nullptr;
  RealLevelNumber* realLevelNumber = nullptr;
  LevelNumber* levelNumber = nullptr;
  Woods* woods = nullptr;
  Stones* stones = nullptr;
  WoodPlanks* woodPlanks = nullptr;
  Bricks* bricks = nullptr;
  GroundMaterial* groundMaterial = nullptr;
  TruckSpecs* truckSpecs = nullptr;
  GameStartEvent* gameStart = nullptr;
  GamePrepareToVictoryEvent* prepareToVictory = nullptr;
  VictoryEvent* victory = nullptr;
  GamePrepareToOverEvent* prepareToOver = nullptr;
  GameOverEvent* gameOver = nullptr;
  GamePrepareToStartEvent* prepareToStart = nullptr;
  ReviveEvent* revive = nullptr;
  VictoryPanelEvent* victoryPanel = nullptr;
  GameOverPanelEvent* gameOverPanel = nullptr;
  UpgradeBuildingPanelEvent* upgradePanel = nullptr;
};

template <class T>
T* AddAsset(Game& game, const std::string& name) {
  // The move empties `asset`, so the pointer handed back has to come from what Add returns. The
  // cast down to T holds because the object was made as a T just above.
  auto asset = std::make_unique<T>();
  asset->SetName(name);
  return static_cast<T*>(&game.Assets().Add(std::move(asset)));
}

// One asset of every value and event class, with the level plan's starting numbers.
inline SpineAssets AddSpineAssets(Game& game) {
  SpineAssets a;
  a.cash = AddAsset<Cash>(game, "Cash");
  a.realLevelNumber = AddAsset<RealLevelNumber>(game, "RealLevelNumber");
  // Both level counters start at 1, not 0; values given no number here keep the default of their
  // own class.
  a.realLevelNumber->defaultValue = 1;
  a.levelNumber = AddAsset<LevelNumber>(game, "LevelNumber");
  a.levelNumber->defaultValue = 1;
  a.woods = AddAsset<Woods>(game, "Woods");
  a.stones = AddAsset<Stones>(game, "Stones");
  a.woodPlanks = AddAsset<WoodPlanks>(game, "WoodPlanks");
  a.bricks = AddAsset<Bricks>(game, "Bricks");
  a.groundMaterial = AddAsset<GroundMaterial>(game, "GroundMaterial");
  a.truckSpecs = AddAsset<TruckSpecs>(game, "TruckSpecs");
  // Filled by position, so these numbers depend on the field order of the specs struct.
  a.truckSpecs->defaultValue = {2, 15, 0};
  a.truckSpecs->maxTrailersCount = 3;
  a.truckSpecs->maxTrailersCapacity = 55;
  a.truckSpecs->maxBladesPower = 2;
  a.gameStart = AddAsset<GameStartEvent>(game, "GameStartEvent");
  a.prepareToVictory = AddAsset<GamePrepareToVictoryEvent>(game, "GamePrepareToVictoryEvent");
  a.victory = AddAsset<VictoryEvent>(game, "VictoryEvent");
  a.prepareToOver = AddAsset<GamePrepareToOverEvent>(game, "GamePrepareToOverEvent");
  a.gameOver = AddAsset<GameOverEvent>(game, "GameOverEvent");
  a.prepareToStart = AddAsset<GamePrepareToStartEvent>(game, "GamePrepareToStartEvent");
  a.revive = AddAsset<ReviveEvent>(game, "ReviveEvent");
  a.victoryPanel = AddAsset<VictoryPanelEvent>(game, "VictoryPanelEvent");
  a.gameOverPanel = AddAsset<GameOverPanelEvent>(game, "GameOverPanelEvent");
  a.upgradePanel = AddAsset<UpgradeBuildingPanelEvent>(game, "UpgradeBuildingPanelEvent");
  return a;
}

// Links the manager to the shared assets rather than to new ones, which is how a level scene and
// the boot scene come to work on the same values.
inline GameResourceManager& AddValueManager(GameObject& object, const SpineAssets& a) {
  auto* m = object.AddComponent<GameResourceManager>();
  m->bricks = a.bricks;
  m->cash = a.cash;
  m->groundMaterial = a.groundMaterial;
  m->levelNumber = a.levelNumber;
  m->realLevelNumber = a.realLevelNumber;
  m->stones = a.stones;
  m->truckSpecs = a.truckSpecs;
  m->woodPlanks = a.woodPlanks;
  m->woods = a.woods;
  return *m;
}

// Used for level scenes only; the boot scene gets no events manager.
inline GameEventsManager& AddEventsManager(GameObject& object, const SpineAssets& a) {
  auto* m = object.AddComponent<GameEventsManager>();
  m->gameOverEvent = a.gameOver;
  m->gamePrepareToOverEvent = a.prepareToOver;
  m->gamePrepareToStartEvent = a.prepareToStart;
  m->gamePrepareToVictoryEvent = a.prepareToVictory;
  m->gameStartEvent = a.gameStart;
  m->reviveEvent = a.revive;
  m->victoryEvent = a.victory;
  m->gameOverPanelEvent = a.gameOverPanel;
  m->upgradeBuildingPanelEvent = a.upgradePanel;
  m->victoryPanelEvent = a.victoryPanel;
  return *m;
}

// A construction site: its name and the slots it has of each kind.
struct SiteSetup {
  // Serves both as the object's name, which path lookups such as Site rely on, and as the
  // building's own name.
  std::string name;
  // The order matters to the short braced form: {"Well", 1, 2} is one wood and two stones, with no
  // planks or bricks.
  int woods = 0, stones = 0, woodPlanks = 0, bricks = 0;
};

// Scene "NAME": "Managers" (values, events, collector, level manager) and "Level" (game
// manager) holding "CameraRig" (at height 30) with an inactive "VictoryCamera", "Confetti" and
// "Sites/<site>" objects, each with "Skin/<Kind><i>" slots, "Completed" and "Green". Sites
// stand 20 units apart along x.
inline std::unique_ptr<Scene> BuildLevelScene(Game& game, const std::string& name,
                                              const SpineAssets& a,
                                              const std::vector<std::string>& allScenes,
                                              const std::vector<SiteSetup>& sites) {
  // The scene owns every object made below, so the raw pointers stored in components stay good
  // when the unique_ptr is returned.
  auto scene = std::make_unique<Scene>(game, name);
  GameObject& managers = scene->CreateObject("Managers");
  AddValueManager(managers, a);
  AddEventsManager(managers, a);
  managers.AddComponent<GameEventCollector>();
  managers.AddComponent<LevelManager>()->allScenes = allScenes;

  GameObject& level = scene->CreateObject("Level");
  auto* gm = level.AddComponent<GameManager>();
  GameObject& rig = scene->CreateObject("CameraRig", &level.transform());
  rig.transform().SetPosition({0, 30, -40});
  GameObject& camera = scene->CreateObject("VictoryCamera", &rig.transform());
  // Starts switched off, so finding it active later shows that something turned it on.
  camera.SetActive(false);
  GameObject& confetti = scene->CreateObject("Confetti", &level.transform());
  // Takes the rig's GameObject, despite the field's name.
  gm->cameraTransform = &rig;
  gm->confettiParticles = &confetti;
  gm->victoryCamera = &camera;

  GameObject& sitesRoot = scene->CreateObject("Sites", &level.transform());
  sitesRoot.transform().SetPosition({0, 0, 5});
  float x = 0;
  for (const SiteSetup& setup : sites) {
    GameObject& site = scene->CreateObject(setup.name, &sitesRoot.transform());
    // Local to "Sites", which stands at z 5: the third site has x 40 and world z 15.
    site.transform().SetLocalPosition({x, 0, 10});
    x += 20;
    auto* b = site.AddComponent<Building>();
    b->buildingName = setup.name;
    GameObject& skin = scene->CreateObject("Skin", &site.transform());
    b->buildingSkinHolder = &skin;
    b->completedBuilding = &scene->CreateObject("Completed", &site.transform());
    b->greenSpace = &scene->CreateObject("Green", &site.transform());
    b->confetti = &scene->CreateObject("SiteConfetti", &site.transform());
    b->UIParent = &scene->CreateObject("UI", &site.transform());
    // Pairs each kind with its slot count and a pointer to the building's own list; a list held by
    // value would fill a copy and leave the building without slots.
    const std::pair<const char*, std::pair<int, std::vector<Ref<GameObject>>*>> kinds[] = {
        {"Wood", {setup.woods, &b->woodsTransforms}},
        {"Stone", {setup.stones, &b->stonesTransforms}},
        {"WoodPlank", {setup.woodPlanks, &b->woodPlanksTransforms}},
        {"Brick", {setup.bricks, &b->bricksTransforms}}};
    // Numbering restarts for each kind: a site with one wood and one plank gets "Wood0" and
    // "WoodPlank0", and a count of zero adds nothing.
    for (const auto& [kind, slots] : kinds)
      for (int i = 0; i < slots.first; ++i)
        slots.second->push_back(
            &scene->CreateObject(std::string(kind) + std::to_string(i), &skin.transform()));
  }
  return scene;
}

// Holds only the values, the level manager and the loader. There is no GameManager, so
// SpineWorld::Manager has nothing to return from this scene.
inline std::unique_ptr<Scene> BuildBootScene(Game& game, const SpineAssets& a,
                                             const std::vector<std::string>& allScenes) {
  auto scene = std::make_unique<Scene>(game, "boot");
  GameObject& boot = scene->CreateObject("Boot");
  AddValueManager(boot, a);
  boot.AddComponent<LevelManager>()->allScenes = allScenes;
  boot.AddComponent<Loading>();
  return scene;
}

// Level scenes in play order, with their sites.
using LevelList = std::vector<std::pair<std::string, std::vector<SiteSetup>>>;

// A game with the assets, a boot scene and the given level scenes in play order.
struct SpineWorld {
  Game game;
  SpineAssets assets;
  // Kept beside `levels` because a map sorts by name and would lose the play order.
  std::vector<std::string> order;
  std::map<std::string, std::vector<SiteSetup>> levels;

  explicit SpineWorld(LevelList levelList = {{"lvA", {{"Cabin", 3}}},
                                             {"lvB", {{"Well", 1, 2}}},
                                             {"lvC", {{"Barn", 1, 0, 1}}}}) {
    assets = AddSpineAssets(game);
    for (auto& [name, sites] : levelList) {
      order.push_back(name);
      // A name listed twice appears twice in the play order, but the later sites replace the
      // earlier ones.
      levels[name] = sites;
    }
    // Captures `this`, so the world must stay at the same address while its game can load scenes.
    game.SetSceneSource([this](Game& g, const std::string& name) -> std::unique_ptr<Scene> {
      if (name == "boot") return BuildBootScene(g, assets, order);
      auto it = levels.find(name);
      if (it == levels.end()) return nullptr;
      return BuildLevelScene(g, name, assets, order, it->second);
    });
  }

  // An unchecked cast, as in the two getters below: it is right only while the game runs on the
  // in-memory services.
  MemoryPrefStore& Prefs() { return static_cast<MemoryPrefStore&>(game.Prefs()); }
  MemoryLog& GetLog() { return static_cast<MemoryLog&>(game.GetLog()); }
  RecordingAnalytics& GetAnalytics() {
    return static_cast<RecordingAnalytics&>(game.GetAnalytics());
  }
  // Loads `name` now (at the next frame's start) and runs one frame.
  void Enter(const std::string& name, float dt = 0.1f) {
    game.LoadScene(name);
    game.Frame(dt);
  }
  // Boots: the boot scene's frame, then the level scene's first frame.
  void Boot() {
    Enter("boot");
    // The level load requested during the boot frame takes effect at the start of the next one,
    // hence a second frame.
    game.Frame(0.1f);
  }
  void Run(float seconds, float dt = 0.1f) {
    // Rounds to the nearest whole frame: at 0.1 a step, 0.26 seconds runs 3 frames and 0.24 runs
    // 2. Less than half a step runs none.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) game.Frame(dt);
  }
  std::string ActiveName() const {
    return game.ActiveScene() ? game.ActiveScene()->Name() : std::string();
  }
  // Needs an active scene, unlike ActiveName, which answers an empty string without one.
  GameObject* Find(const std::string& path) const { return game.ActiveScene()->Find(path); }
  // The path must exist, since the result is dereferenced unchecked. Ask again after a scene load,
  // because the new scene has its own buildings.
  Building& Site(const std::string& name) const {
    return *Find("Level/Sites/" + name)->GetComponent<Building>();
  }
  GameManager& Manager() const { return *GameManager::Instance(); }
  // Delivers every piece a site still needs.
  void Fill(const std::string& site) {
    Building& b = Site(site);
    // Each kind is delivered until the building turns a piece down, so the empty loop body is
    // intended; the names match the slot kinds of BuildLevelScene.
    for (const char* kind : {"Wood", "Stone", "WoodPlank", "Brick"})
      while (b.DeliverMaterial(kind)) {
      }
  }
};

}  // namespace hw::test
