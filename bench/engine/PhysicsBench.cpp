#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/Physics.h"

namespace hw {
namespace {

class ReportCounter : public Component {
  HW_COMPONENT_INLINE(ReportCounter)
 public:
  long enters = 0, stays = 0, exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

// A field of 10,000 static 1x1x1 trigger boxes (100 x 100, 3 units apart in x and z, y = 0) and
// a truck-like body of four boxes driving along the x = z diagonal at 10 units per second
// without turning, from (5, 0, 5), one fixed step of 0.02 s at a time.
class TriggerField {
 public:
  static constexpr int kRun = 2000;  // steps of one drive

  TriggerField() : scene_(game_.NewScene("bench")), truck_(scene_.CreateObject("Truck")) {
    for (int i = 0; i < 100; ++i)
      for (int j = 0; j < 100; ++j) {
        GameObject& o = scene_.CreateObject("Trigger");
        o.transform().SetPosition({3.0f * i, 0.0f, 3.0f * j});
        o.AddComponent<BoxCollider>()->SetIsTrigger(true);
      }
    truck_.AddComponent<KinematicBody>();
    for (float z : {0.0f, -5.0f, -10.0f}) {
      auto* box = truck_.AddComponent<BoxCollider>();
      box->SetSize({2.0f, 1.0f, 4.0f});
      box->SetCenter({0.0f, 0.0f, z});
    }
    truck_.AddComponent<BoxCollider>()->SetCenter({0.0f, 0.0f, 3.0f});  // the blade
    counter_ = truck_.AddComponent<ReportCounter>();
    Place(0);
  }
  Physics& physics() { return game_.GetPhysics(); }
  Scene& scene() { return scene_; }
  ReportCounter& counter() { return *counter_; }
  GameObject& truck() { return truck_; }
  void Place(int step) {
    const glm::vec3 velocity = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)) * 10.0f;
    truck_.transform().SetPosition(kStart + velocity * (Game::kFixedDeltaTime * step));
  }
  // The next step of the drive, starting over after kRun steps.
  void Step() {
    Place(step_);
    physics().Step();
    if (++step_ == kRun) step_ = 0;
  }

 private:
  static constexpr glm::vec3 kStart{5.0f, 0.0f, 5.0f};
  Game game_;
  Scene& scene_;
  GameObject& truck_;
  ReportCounter* counter_ = nullptr;
  int step_ = 0;
};

// One iteration is one step with its reports delivered to the truck's components. `enters` is
// the number of enter reports of one whole drive.
void BM_TriggerStep(benchmark::State& state) {
  TriggerField field;
  for (int i = 0; i < TriggerField::kRun; ++i) field.Step();
  const long enters = field.counter().enters;
  for (auto _ : state) field.Step();
  benchmark::DoNotOptimize(field.counter().stays);
  state.counters["enters"] = static_cast<double>(enters);
}
BENCHMARK(BM_TriggerStep);

// The obstacle look-ahead: a 20-unit ray from the truck along its heading through the field.
void BM_RaycastField(benchmark::State& state) {
  TriggerField field;
  field.Place(TriggerField::kRun / 2);
  field.physics().Step();
  const glm::vec3 dir = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
  long hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += field.physics().Raycast(field.truck().transform().Position() + glm::vec3(0, 0, 4), dir,
                                    20.0f, Physics::kAllLayers, hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastField);

// 1,000 bodies of one 1x1x1 box each, scattered over [0, 200] x [0, 200] of the trigger field and
// driving at 10 units per second in random directions (bouncing off the edges of that square).
// With `triggers` 1 every other box is a trigger, so bodies meet each other as well as the field;
// with 0 every box is solid, like the truck's. One iteration moves every body and runs one
// physics step; `pairs` is the mean number of overlaps per step.
void BM_ManyBodiesStep(benchmark::State& state) {
  constexpr int kBodies = 1000;
  constexpr float kSide = 200.0f;
  TriggerField field;
  field.truck().SetActive(false);
  std::mt19937 random(8);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  struct Mover {
    Transform* transform;
    glm::vec3 position, velocity;
  };
  std::vector<Mover> movers;
  for (int i = 0; i < kBodies; ++i) {
    GameObject& o = field.scene().CreateObject("Body");
    o.AddComponent<KinematicBody>();
    o.AddComponent<BoxCollider>()->SetIsTrigger(state.range(0) == 1 && i % 2 == 1);
    o.AddComponent<ReportCounter>();
    float angle = unit(random) * 6.2831853f;
    glm::vec3 position(unit(random) * kSide, 0.0f, unit(random) * kSide);
    o.transform().SetPosition(position);
    movers.push_back(
        {&o.transform(), position, glm::vec3(std::sin(angle), 0, std::cos(angle)) * 10.0f});
  }
  auto step = [&] {
    for (Mover& m : movers) {
      m.position += m.velocity * Game::kFixedDeltaTime;
      for (int k : {0, 2}) {
        if (m.position[k] < 0.0f || m.position[k] > kSide) {
          m.velocity[k] = -m.velocity[k];
          m.position[k] = std::clamp(m.position[k], 0.0f, kSide);
        }
      }
      m.transform->SetPosition(m.position);
    }
    field.physics().Step();
  };
  for (int i = 0; i < 50; ++i) step();
  double pairs = 0;
  for (auto _ : state) {
    step();
    pairs += static_cast<double>(field.physics().OverlapCount());
  }
  state.counters["pairs"] = pairs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ManyBodiesStep)->ArgName("triggers")->Arg(0)->Arg(1);

}  // namespace
}  // namespace hw
