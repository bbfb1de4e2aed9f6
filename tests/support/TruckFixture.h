#pragma once
// A small level for the truck's tests: the value and event managers, a toast manager, and a
// truck ("Truck", a CarriageData) with three trailers, each with a cargo container and a full
// marker, and the counter label template in a separate template scene.
#include <memory>
#include <string>
#include <vector>

#include "core/BuildingMaterial.h"
#include "core/Feedback.h"
#include "platform/render/AudioClip.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiText.h"
#include "support/SpineFixture.h"
#include "truck/Cargo.h"
#include "truck/Input.h"
#include "truck/Movement.h"

namespace hw::test {

// What the driving tests add to the truck: its body, its movement, the camera anchor, and the
// scene's input manager and sound player.
struct DrivingRig {
  GameObject* body = nullptr;
  CarriageMovement* movement = nullptr;
  TruckCameraPos* camera = nullptr;
  InputManager* input = nullptr;
  AudioClip* startSound = nullptr;

  void Build(CarriageData& truck, Game& game) {
    Scene& s = truck.gameObject().GetScene();
    GameObject& root = truck.gameObject();
    body = &s.CreateObject("Body", &root.transform());
    movement = root.AddComponent<CarriageMovement>();
    movement->truck = body;
    movement->trailer1 = truck.trailers[0].truckTransform;
    movement->trailer2 = truck.trailers[1].truckTransform;
    auto clip = std::make_unique<AudioClip>();
    clip->SetName("TruckStart");
    startSound = static_cast<AudioClip*>(&game.Assets().Add(std::move(clip)));
    movement->startTruckAudioClip = startSound;
    GameObject& anchor = s.CreateObject("CameraAnchor", &root.transform());
    camera = anchor.AddComponent<TruckCameraPos>();
    camera->truckBody = body;
    camera->amount1 = 14.0f;
    GameObject& ui = s.CreateObject("Input");
    input = ui.AddComponent<InputManager>();
    GameObject& sound = s.CreateObject("Sound");
    auto* player = sound.AddComponent<AudioPlayer>();
    player->audioSource = sound.AddComponent<AudioSource>();
    truck.moveSpeed = 10.0f;
  }
};

struct TruckWorld {
  Game game;
  SpineAssets assets;
  std::unique_ptr<Scene> templates;  // never live: the counter label template
  GameObject* labelTemplate = nullptr;
  Scene* scene = nullptr;
  CarriageData* truck = nullptr;
  ToastManager* toasts = nullptr;
  GameObject* labels = nullptr;  // uiTransform
  std::vector<GameObject*> trailerObjects, containers, markers;
  int pieceCount = 0;

  // `truckSpecs` is stored for level 1 before the scene loads; `build` adjusts the truck's fields
  // before the scene goes live.
  template <class F>
  explicit TruckWorld(TruckSpecsData truckSpecs, F&& build) {
    assets = AddSpineAssets(game);
    assets.truckSpecs->defaultValue = truckSpecs;
    templates = std::make_unique<Scene>(game, "templates");
    labelTemplate = &templates->CreateObject("CounterLabel");
    auto* counter = labelTemplate->AddComponent<LoadedMaterialsCounterUI>();
    counter->counterTxt = labelTemplate->AddComponent<WorldText>();

    auto s = std::make_unique<Scene>(game, "level");
    GameObject& managers = s->CreateObject("Managers");
    AddValueManager(managers, assets);
    AddEventsManager(managers, assets);
    managers.AddComponent<GameEventCollector>();
    toasts = managers.AddComponent<ToastManager>();
    toasts->toastTxt = managers.AddComponent<UiText>();

    GameObject& root = s->CreateObject("Truck");
    truck = root.AddComponent<CarriageData>();
    truck->stackCellsCount = 4;
    truck->space = {1.0f, 0.5f, 0.0f};
    truck->size = {2.5f, 0.0f, 4.0f};  // rows of 3 columns, cells 1 long
    labels = &s->CreateObject("Labels", &root.transform());
    truck->uiTransform = labels;
    truck->loadedMaterialsCounterUI = counter;
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      GameObject& trailer = s->CreateObject("Trailer" + n, &root.transform());
      trailer.transform().SetLocalPosition({0.0f, 0.0f, -4.0f * static_cast<float>(i + 1)});
      GameObject& cargo = s->CreateObject("Cargo", &trailer.transform());
      cargo.transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
      GameObject& marker = s->CreateObject("Full", &trailer.transform());
      marker.transform().SetLocalScale({2.0f, 1.0f, 3.0f});
      truck->trailers.push_back({&trailer, &cargo, glm::vec3(0.0f), &marker});
      trailerObjects.push_back(&trailer);
      containers.push_back(&cargo);
      markers.push_back(&marker);
    }
    build(*truck);
    scene = &game.SetScene(std::move(s));
    game.Frame(0.02f);  // Start: the layout and the arrival sequence
  }
  explicit TruckWorld(TruckSpecsData truckSpecs = {2, 6, 0})
      : TruckWorld(truckSpecs, [](CarriageData&) {}) {}

  // A hidden piece of `kind` ("Wood" or "Stone") taking `cells` cells: one unit cube.
  BuildingMaterial* Piece(const std::string& kind = "Wood", int cells = 4,
                          bool withRenderer = true) {
    GameObject& o = scene->CreateObject(kind + std::to_string(pieceCount++));
    o.SetActive(false);
    BuildingMaterial* piece = nullptr;
    if (kind == "Stone")
      piece = o.AddComponent<StoneBuildingMaterial>();
    else
      piece = o.AddComponent<WoodData>();
    piece->requiredCells = cells;
    if (withRenderer) o.AddComponent<MeshRenderer>();
    return piece;
  }
  // Loads `count` new pieces as one batch, the producers' way; returns those accepted.
  std::vector<BuildingMaterial*> Load(int count, const std::string& kind = "Wood", int cells = 4) {
    std::vector<BuildingMaterial*> accepted;
    BuildingMaterial* shape = Piece(kind, cells);
    truck->LoadPieces(*shape, count, glm::vec3(0.0f), nullptr, &accepted);
    scene->DestroyImmediate(shape->gameObject());
    return accepted;
  }
  void Run(float seconds, float dt = 0.02f) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) game.Frame(dt);
  }
  // Every label created so far, in order.
  std::vector<std::string> LabelTexts() const {
    std::vector<std::string> out;
    for (Transform* t : labels->transform().Children())
      if (auto* text = t->gameObject().GetComponent<WorldText>()) out.push_back(text->Text());
    return out;
  }
  // Toasts queued or on screen.
  size_t Toasts() const { return toasts->Waiting() + (toasts->IsActive() ? 1 : 0); }
  MemoryLog& GetLog() { return static_cast<MemoryLog&>(game.GetLog()); }
};

}  // namespace hw::test
