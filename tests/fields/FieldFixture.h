#pragma once
// A jungle for the field tests: the truck of TruckFixture on a kinematic body with a body
// collider and a blade collider tagged "CarriageBladeBody" (z 2.2..2.8 ahead of the truck's
// origin), a jungle area whose volume spans z 10..30, and trees built like the shipped
// template (source, skin, trigger, producer of `count` logs) standing on the z axis. The
// truck starts at the origin, outside the jungle, facing +z.
#include <memory>
#include <string>
#include <vector>

#include "fields/SourceSkins.h"
#include "fields/Sources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/services/HeadlessServices.h"
#include "support/TruckFixture.h"

namespace hw::test {

// Random numbers the test chooses; counts the draws.
struct FixedRandom : Random {
  float value = 0.0f;
  int draws = 0;
  float Range(float min, float max) override {
    ++draws;
    return std::min(std::max(value, min), max);
  }
  void Seed(unsigned) override {}
};

struct FieldTree {
  TreeData* source = nullptr;
  TreeSkinNormal* skin = nullptr;
  TreeSkinTrigger* trigger = nullptr;
  WoodsBunch* producer = nullptr;
  GameObject* mesh = nullptr;
};

struct FieldRock {
  RockData* source = nullptr;
  RockSkin1* skin = nullptr;
  RockShaker* shaker = nullptr;
  GameObject* holder = nullptr;
  GameObject* endEffect = nullptr;
};

struct FieldWorld {
  static constexpr float kBladeReach = 2.5f;  // the blade's centre ahead of the truck

  FixedRandom* random = nullptr;
  GameObject *logTemplate = nullptr, *fallTemplate = nullptr, *stumpTemplate = nullptr,
             *growTemplate = nullptr;
  JungleData* jungle = nullptr;
  GameObject *body = nullptr, *blade = nullptr;
  std::vector<FieldTree> trees;
  std::vector<FieldRock> rocks;
  TruckWorld w;

  // `treesAt`: the z of each tree; `rocksAt`: the z of each rock (beside the trees' line, x 6)
  explicit FieldWorld(std::vector<float> treesAt = {20.0f}, TruckSpecsData truckSpecs = {2, 6, 0},
                      std::vector<float> rocksAt = {})
      : w(truckSpecs, [&](CarriageData& truck) { Build(truck, treesAt, rocksAt); }) {}

  void Build(CarriageData& truck, const std::vector<float>& treesAt,
             const std::vector<float>& rocksAt) {
    Game& game = truck.game();
    auto fixed = std::make_unique<FixedRandom>();
    random = fixed.get();
    game.SetRandom(std::move(fixed));
    Scene& s = truck.gameObject().GetScene();
    // templates: a log piece and the tree's copies
    Scene& t = *w.templates;
    logTemplate = &t.CreateObject("Log");
    logTemplate->AddComponent<WoodData>();
    logTemplate->AddComponent<MeshRenderer>();
    fallTemplate = &t.CreateObject("TreeFall");
    stumpTemplate = &t.CreateObject("TreeStump");
    growTemplate = &t.CreateObject("TreeGrow");

    GameObject& root = truck.gameObject();
    root.AddComponent<KinematicBody>();
    body = &Part(s, root, "Body", {0, 1, 0}, {2, 2, 3});
    blade = &Part(s, root, "Blade", {0, 1, kBladeReach}, {1.5f, 0.5f, 0.6f});
    blade->SetTag(SkinTrigger::kBladeTag);

    GameObject& area = s.CreateObject("Jungle");
    jungle = area.AddComponent<JungleData>();
    GameObject& bounds = s.CreateObject("Bounds", &area.transform());
    bounds.transform().SetPosition({0, 2, 20});
    auto* box = bounds.AddComponent<BoxCollider>();
    box->SetSize({20, 4, 20});
    box->SetIsTrigger(true);
    jungle->boundingTrigger = bounds.AddComponent<BoundingTrigger>();
    for (float z : treesAt) trees.push_back(Tree(s, area, {0, 0, z}));
    for (float z : rocksAt) rocks.push_back(Rock(s, area, {6, 0, z}));
  }

  static GameObject& Part(Scene& s, GameObject& root, const std::string& name, const glm::vec3& at,
                          const glm::vec3& size) {
    GameObject& o = s.CreateObject(name, &root.transform());
    o.SetLayer(8);
    o.transform().SetLocalPosition(at);
    o.AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  static SkinTrigger* Trigger(Scene& s, GameObject& root, bool tree) {
    GameObject& o = s.CreateObject("Trigger", &root.transform());
    o.transform().SetLocalPosition({0, 1.5f, 0});
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize({1.2f, 3, 1.2f});
    box->SetIsTrigger(true);
    if (tree) return o.AddComponent<TreeSkinTrigger>();
    return o.AddComponent<RockSkinTrigger>();
  }

  FieldTree Tree(Scene& s, GameObject& area, const glm::vec3& at) {
    FieldTree tree;
    GameObject& root = s.CreateObject("Tree" + std::to_string(trees.size()), &area.transform());
    root.transform().SetPosition(at);
    tree.source = root.AddComponent<TreeData>();
    tree.source->resourcesAreaData = jungle;
    GameObject& skinObject = s.CreateObject("Skin", &root.transform());
    tree.skin = skinObject.AddComponent<TreeSkinNormal>();
    tree.mesh = &s.CreateObject("Visual", &skinObject.transform());
    tree.trigger = static_cast<TreeSkinTrigger*>(Trigger(s, root, true));
    tree.skin->cuttingDuration = 0.6f;
    tree.skin->parentData = tree.source;
    tree.skin->resourceMesh = tree.mesh;
    tree.skin->skinTrigger = tree.trigger;
    tree.skin->treeCutPrefab = fallTemplate;
    tree.skin->treeBasePrefab = stumpTemplate;
    tree.skin->treeGrowPrefab = growTemplate;
    GameObject& producer = s.CreateObject("Producer", &root.transform());
    tree.producer = producer.AddComponent<WoodsBunch>();
    tree.producer->materialSourceData = tree.source;
    tree.producer->materialPrefab = logTemplate->GetComponent<WoodData>();
    tree.producer->count = 2;
    return tree;
  }

  FieldRock Rock(Scene& s, GameObject& area, const glm::vec3& at) {
    FieldRock rock;
    GameObject& root = s.CreateObject("Rock" + std::to_string(rocks.size()), &area.transform());
    root.transform().SetPosition(at);
    rock.source = root.AddComponent<RockData>();
    rock.source->resourcesAreaData = jungle;
    GameObject& skinObject = s.CreateObject("Skin", &root.transform());
    rock.skin = skinObject.AddComponent<RockSkin1>();
    rock.holder = &s.CreateObject("Visual", &skinObject.transform());
    rock.holder->transform().SetLocalScale({2, 1, 2});
    rock.endEffect = &s.CreateObject("BreakDust", &root.transform());
    rock.skin->cuttingDuration = 0.9f;
    rock.skin->parentData = rock.source;
    rock.skin->resourceMesh = rock.holder;
    rock.skin->skinTrigger = Trigger(s, root, false);
    rock.shaker = root.AddComponent<RockShaker>();
    rock.shaker->rockSkinManager = rock.holder;
    rock.shaker->cuttingEndParticle = rock.endEffect;
    rock.shaker->rockData = rock.source;
    rock.shaker->amount = 5.0f;
    rock.shaker->speed = 30.0f;
    return rock;
  }

  CarriageData& Truck() { return *w.truck; }
  Game& GetGame() { return w.game; }
  // Puts the truck's origin at z (x = 0) and runs `frames` frames of dt.
  void DriveTo(float z, int frames = 1, float dt = 0.02f) {
    w.truck->transform().SetPosition({0, 0, z});
    for (int i = 0; i < frames; ++i) w.game.Frame(dt);
  }
  // The truck's z that puts its blade on a source at `z`.
  static float AtBlade(float z) { return z - kBladeReach; }
  void Run(float seconds, float dt = 0.02f) { w.Run(seconds, dt); }
  RecordingHaptics& Haptics() { return static_cast<RecordingHaptics&>(w.game.GetHaptics()); }
  // Pieces on board, shown or still arriving.
  int Loaded() const { return w.truck->MaterialStackCount("Wood"); }
};

}  // namespace hw::test
