#include <benchmark/benchmark.h>

#include <cmath>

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

}  // namespace
}  // namespace hw
