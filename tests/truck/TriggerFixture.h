/*
 * Gives trigger tests a truck of three child boxes under one kinematic body, volumes to place in
 * its way, and a listener that logs reports. TriggerWorld builds the truck and runs one frame. A
 * test then adds volumes with Volume, subscribes a CarriageEar with Listen, and moves the truck
 * with DriveTo, whose frames are what produce the reports.
 */
#pragma once
// A truck of three colliders (body, trailer and the blade tagged "CarriageBladeBody") on a
// kinematic body, in a scene without managers, and volumes to drive it through.
#include <string>
#include <vector>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw::test {

// A bit index, not a mask: tests build the mask as 1 << kTruckLayer.
constexpr int kTruckLayer = 8;
constexpr int kObstacleLayer = 9;

// Records what a trigger reports.
struct CarriageEar {
  std::vector<std::string> heard;  // "enter", "stay", "exit"
  std::vector<CarriageData*> carriages;
  void Enter(CarriageData& c) { Note("enter", c); }
  void Stay(CarriageData& c) { Note("stay", c); }
  void Exit(CarriageData& c) { Note("exit", c); }
  void Note(const char* what, CarriageData& c) {
    heard.push_back(what);
    carriages.push_back(&c);
  }
  template <class Trigger>
  void Listen(Trigger& trigger) {
    trigger.OnCarriageEnter += Bind(this, &CarriageEar::Enter);
    // A trigger type without a stay event can still be listened to, because the subscription below
    // is then left out at compile time.
    if constexpr (requires { trigger.OnCarriageStay; })
      trigger.OnCarriageStay += Bind(this, &CarriageEar::Stay);
    trigger.OnCarriageExit += Bind(this, &CarriageEar::Exit);
  }
  size_t Count(const std::string& what) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& h : heard) n += h == what;
    return n;
  }
};

struct TriggerWorld {
  // Must be declared before scene, whose initialiser calls into it.
  Game game;
  Scene* scene = &game.NewScene("volumes");
  GameObject* truckObject = nullptr;
  CarriageData* truck = nullptr;
  GameObject *body = nullptr, *trailer = nullptr, *blade = nullptr;

  TriggerWorld() {
    truckObject = &scene->CreateObject("Truck");
    truck = truckObject->AddComponent<CarriageData>();
    truckObject->AddComponent<KinematicBody>();
    body = &Part("Body", {0, 1, 0}, {2, 2, 3});
    trailer = &Part("Trailer", {0, 1, -4}, {2, 2, 3});
    blade = &Part("Blade", {0, 1, 2.5f}, {1.5f, 0.5f, 0.6f});
    blade->SetTag(SkinTrigger::kBladeTag);
    game.Frame(0.02f);
  }
  GameObject& Part(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    GameObject& o = scene->CreateObject(name, &truckObject->transform());
    o.SetLayer(kTruckLayer);
    o.transform().SetLocalPosition(at);
    o.AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // A static box at `at`; a trigger unless `solid`.
  template <class T>
  T& Volume(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool solid = false,
            int layer = 0) {
    GameObject& o = scene->CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(!solid);
    return *o.AddComponent<T>();
  }
  // The truck jumps to p instead of sweeping there, so a volume lying between the two places is
  // passed over. To drive through one, call this repeatedly with small steps.
  void DriveTo(const glm::vec3& p, int frames = 1) {
    truckObject->transform().SetPosition(p);
    for (int i = 0; i < frames; ++i) game.Frame(0.02f);
  }
};

}  // namespace hw::test
