#pragma once
// A small level for the buildings' tests: the value and event managers, a toast manager, a
// sound player, a game manager ("Level") for construction sites, and a truck ("Truck", a
// CarriageData with an animator) of three trailers whose columns hold one piece each, rows of
// three across. Piece templates of the four kinds (unit cubes) wait in a template scene.
//
// Build the buildings with the Add* helpers, then Go() makes the scene live and runs its first
// frame. Trigger volumes are driven by hand: Enter/Leave raise their reports with the truck.
#include <memory>
#include <string>
#include <vector>

#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/Ship.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/Upgrade.h"
#include "core/BuildingMaterial.h"
#include "core/Feedback.h"
#include "platform/animation/Animator.h"
#include "platform/render/AudioClip.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiText.h"
#include "support/SpineFixture.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw::test {

struct Yard {
  Game game;
  SpineAssets assets;
  std::unique_ptr<Scene> templates;  // never live
  BuildingMaterial* wood = nullptr;  // piece templates
  BuildingMaterial* stone = nullptr;
  BuildingMaterial* plank = nullptr;
  BuildingMaterial* brick = nullptr;
  std::unique_ptr<Scene> building;  // until Go
  Scene* scene = nullptr;
  GameObject* level = nullptr;
  CarriageData* truck = nullptr;
  Animator* truckAnimator = nullptr;
  ToastManager* toasts = nullptr;
  UiText* toastText = nullptr;
  int pieceCount = 0;

  explicit Yard(TruckSpecsData truckSpecs = {2, 15, 0}) {
    assets = AddSpineAssets(game);
    assets.truckSpecs->defaultValue = truckSpecs;
    templates = std::make_unique<Scene>(game, "templates");
    wood = Template<WoodData>("WoodPiece");
    stone = Template<StoneBuildingMaterial>("StonePiece");
    plank = Template<WoodPlankMaterial>("WoodPlankPiece");
    brick = Template<BrickBuildingMaterial>("BrickPiece");

    building = std::make_unique<Scene>(game, "yard");
    Scene& s = *building;
    GameObject& managers = s.CreateObject("Managers");
    AddValueManager(managers, assets);
    AddEventsManager(managers, assets);
    managers.AddComponent<GameEventCollector>();
    toasts = managers.AddComponent<ToastManager>();
    toastText = managers.AddComponent<UiText>();
    toasts->toastTxt = toastText;
    GameObject& sound = s.CreateObject("Sound");
    auto* player = sound.AddComponent<AudioPlayer>();
    player->audioSource = sound.AddComponent<AudioSource>();
    level = &s.CreateObject("Level");
    level->AddComponent<GameManager>();

    GameObject& root = s.CreateObject("Truck");
    truck = root.AddComponent<CarriageData>();
    truckAnimator = root.AddComponent<Animator>();
    truck->truckAnimator = truckAnimator;
    truck->stackCellsCount = 4;
    truck->space = {1.0f, 0.5f, 0.0f};
    truck->size = {2.5f, 0.0f, 4.0f};
    for (int i = 0; i < 3; ++i) {
      GameObject& trailer = s.CreateObject("Trailer" + std::to_string(i + 1), &root.transform());
      trailer.transform().SetLocalPosition({0.0f, 0.0f, -4.0f * static_cast<float>(i + 1)});
      GameObject& cargo = s.CreateObject("Cargo", &trailer.transform());
      truck->trailers.push_back({&trailer, &cargo, glm::vec3(0.0f), nullptr});
    }
  }

  template <class T>
  BuildingMaterial* Template(const std::string& name) {
    GameObject& o = templates->CreateObject(name);
    o.AddComponent<MeshRenderer>();
    return o.AddComponent<T>();
  }

  // A construction site "Level/<name>" with its slots ("Skin/<kind><i>"), a trigger, the four
  // counts ("UI/<kind>Count") and ticks ("UI/<kind>Tick", hidden), both models and confetti.
  // A ship out of the way of the sites, its loading zone a child.
  Ship& AddShip() {
    GameObject& o = building->CreateObject("Ship");
    o.transform().SetPosition({0, 0, -60});
    Ship* ship = o.AddComponent<Ship>();
    ship->loadingTrigger =
        building->CreateObject("Zone", &o.transform()).AddComponent<BuildingTrigger>();
    return *ship;
  }
  Building& AddSite(const SiteSetup& setup, const glm::vec3& position = {0, 0, 40}) {
    Scene& s = *building;
    GameObject& site = s.CreateObject(setup.name, &level->transform());
    site.transform().SetPosition(position);
    auto* b = site.AddComponent<Building>();
    b->buildingName = setup.name;
    b->buildingTrigger =
        s.CreateObject("Trigger", &site.transform()).AddComponent<BuildingTrigger>();
    GameObject& skin = s.CreateObject("Skin", &site.transform());
    b->buildingSkinHolder = &skin;
    b->completedBuilding = &s.CreateObject("Completed", &site.transform());
    b->greenSpace = &s.CreateObject("Green", &site.transform());
    b->confetti = &s.CreateObject("Confetti", &site.transform());
    GameObject& ui = s.CreateObject("UI", &site.transform());
    b->UIParent = &ui;
    struct KindParts {
      const char* kind;
      int count;
      std::vector<Ref<GameObject>>* slots;
      Ref<WorldText>* text;
      Ref<GameObject>* tick;
    };
    const KindParts kinds[] = {
        {"Wood", setup.woods, &b->woodsTransforms, &b->logsTxt, &b->logsTick},
        {"Stone", setup.stones, &b->stonesTransforms, &b->stonesTxt, &b->stonesTick},
        {"WoodPlank", setup.woodPlanks, &b->woodPlanksTransforms, &b->woodPlanksTxt,
         &b->woodPlanksTick},
        {"Brick", setup.bricks, &b->bricksTransforms, &b->bricksTxt, &b->bricksTick}};
    for (const KindParts& k : kinds) {
      for (int i = 0; i < k.count; ++i) {
        GameObject& slot =
            s.CreateObject(std::string(k.kind) + std::to_string(i), &skin.transform());
        slot.transform().SetLocalPosition({static_cast<float>(i), 1.0f, 0.0f});
        slot.transform().SetLocalScale(glm::vec3(0.5f));
        k.slots->push_back(&slot);
      }
      *k.text =
          s.CreateObject(std::string(k.kind) + "Count", &ui.transform()).AddComponent<WorldText>();
      GameObject& tick = s.CreateObject(std::string(k.kind) + "Tick", &ui.transform());
      tick.SetActive(false);
      *k.tick = &tick;
    }
    return *b;
  }

  // An unlockable house of class T at "<name>", revealed, with its trigger ("<name>/Trigger"),
  // price entries with their texts ("<name>/Price<i>"), both contents and both animators.
  template <class T>
  T& AddHouse(const std::string& name,
              const std::vector<std::pair<BuildingMaterial*, int>>& price) {
    Scene& s = *building;
    GameObject& house = s.CreateObject(name);
    house.transform().SetPosition({30, 0, 0});
    T* b = house.AddComponent<T>();
    b->defaultActive = true;  // revealed: a hidden house takes nothing
    b->carriageTrigger =
        s.CreateObject("Trigger", &house.transform()).AddComponent<CarriageTrigger>();
    b->lockedContent = &s.CreateObject("Locked", &house.transform());
    b->unlockedContent = &s.CreateObject("Unlocked", &house.transform());
    b->unlockAnimator = house.AddComponent<Animator>();
    b->UIAnimator = s.CreateObject("PriceUI", &house.transform()).AddComponent<Animator>();
    for (size_t i = 0; i < price.size(); ++i) {
      RequiredBuildingMaterial entry;
      entry.buildingMaterial = price[i].first;
      entry._amount = price[i].second;
      entry.amountTxt =
          s.CreateObject("Price" + std::to_string(i), &house.transform()).AddComponent<WorldText>();
      b->requiredBuildingMaterials.push_back(entry);
    }
    return *b;
  }

  // A factory of class T at "<name>" with both zones, grids of `inputCells` and `outputCells`
  // cells in one column each (cells 1 high), the sign and a first-enter clip.
  template <class T>
  T& AddFactory(const std::string& name, TaskableBuilding* house, BuildingMaterial* input,
                BuildingMaterial* output, int inputCells, int outputCells) {
    Scene& s = *building;
    GameObject& factory = s.CreateObject(name);
    factory.transform().SetPosition({-30, 0, 0});
    T* f = factory.AddComponent<T>();
    f->taskableBuilding = house;
    f->carriageTrigger =
        s.CreateObject("Loading", &factory.transform()).AddComponent<CarriageTrigger>();
    f->releaseTrigger =
        s.CreateObject("Release", &factory.transform()).AddComponent<CarriageTrigger>();
    const std::pair<Ref<FactoryStack>*, int> grids[] = {{&f->inputStack, inputCells},
                                                        {&f->outputStack, outputCells}};
    int n = 0;
    for (const auto& [grid, cells] : grids) {
      GameObject& o = s.CreateObject(n++ == 0 ? "Input" : "Output", &factory.transform());
      FactoryStack* stack = o.AddComponent<FactoryStack>();
      stack->cellSize = {1, 1, 1};
      stack->cellsCount = {1, static_cast<float>(cells), 1};
      stack->CreateStack();
      *grid = stack;
    }
    f->inputMaterial = input;
    f->outputMaterial = output;
    f->emptySign = &s.CreateObject("Empty", &factory.transform());
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(name + "Enter");
    f->firstEnterAudioClip = static_cast<AudioClip*>(&game.Assets().Add(std::move(clip)));
    return *f;
  }

  void Go() {
    scene = &game.SetScene(std::move(building));
    game.Frame(0.02f);
  }

  // A hidden piece of `kind` from its template, in the live scene.
  BuildingMaterial* Template(const std::string& kind) const {
    return kind == "Stone" ? stone : kind == "WoodPlank" ? plank : kind == "Brick" ? brick : wood;
  }
  BuildingMaterial* Piece(const std::string& kind = "Wood") {
    GameObject& o = scene->Instantiate(Template(kind)->gameObject());
    o.SetName(kind + std::to_string(pieceCount++));
    o.SetActive(false);
    return o.GetComponent<BuildingMaterial>();
  }
  // Loads `count` new pieces as one batch, the producers' way; returns those accepted.
  std::vector<BuildingMaterial*> Load(int count, const std::string& kind = "Wood") {
    std::vector<BuildingMaterial*> accepted;
    truck->LoadPieces(*Template(kind), count, glm::vec3(0.0f), nullptr, &accepted);
    return accepted;
  }
  // Loads and waits until every piece has arrived (the truck is no longer busy).
  std::vector<BuildingMaterial*> LoadArrived(int count, const std::string& kind = "Wood") {
    std::vector<BuildingMaterial*> accepted = Load(count, kind);
    for (int i = 0; i < 1000 && truck->IsBusy(); ++i) game.Frame(0.02f);
    return accepted;
  }

  template <class Trigger>
  void Enter(Trigger* trigger, int colliders = 1) {
    for (int i = 0; i < colliders; ++i) trigger->OnCarriageEnter.Invoke(*truck);
  }
  template <class Trigger>
  void Leave(Trigger* trigger) {
    trigger->OnCarriageExit.Invoke(*truck);
  }

  void Run(float seconds, float dt = 0.02f) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) game.Frame(dt);
  }
  // Frames of `dt` until `done()` or `limit` seconds; true when done.
  template <class F>
  bool RunUntil(F&& done, float limit = 30.0f, float dt = 0.02f) {
    for (float t = 0; t < limit; t += dt) {
      if (done()) return true;
      game.Frame(dt);
    }
    return done();
  }

  int OnBoard(const std::string& kind) const { return truck->MaterialStackCount(kind); }
  size_t Toasts() const { return toasts->Waiting() + (toasts->IsActive() ? 1 : 0); }
  MemoryPrefStore& Prefs() { return static_cast<MemoryPrefStore&>(game.Prefs()); }
  RecordingAnalytics& GetAnalytics() {
    return static_cast<RecordingAnalytics&>(game.GetAnalytics());
  }
  RecordingAudio& GetAudio() { return static_cast<RecordingAudio&>(game.Audio()); }
};

}  // namespace hw::test
