#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "platform/BoxCollider.h"
#include "platform/Game.h"
#include "platform/KinematicBody.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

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
// without turning. One iteration is one fixed step with its reports delivered.
void BM_TriggerStep(benchmark::State& state) {
  Game game;
  Scene& scene = game.NewScene("bench");
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      GameObject& o = scene.CreateObject("Trigger");
      o.transform().SetPosition({3.0f * i, 0.0f, 3.0f * j});
      o.AddComponent<BoxCollider>()->SetIsTrigger(true);
    }
  GameObject& truck = scene.CreateObject("Truck");
  const glm::vec3 start(5.0f, 0.0f, 5.0f);
  truck.transform().SetPosition(start);
  truck.AddComponent<KinematicBody>();
  for (float z : {0.0f, -5.0f, -10.0f}) {
    auto* box = truck.AddComponent<BoxCollider>();
    box->SetSize({2.0f, 1.0f, 4.0f});
    box->SetCenter({0.0f, 0.0f, z});
  }
  truck.AddComponent<BoxCollider>()->SetCenter({0.0f, 0.0f, 3.0f});  // the blade
  auto* counter = truck.AddComponent<ReportCounter>();

  Physics& physics = game.GetPhysics();
  if (const char* b = std::getenv("HW_SWEEP")) physics.SetStaticChecksPerStep(std::atoi(b));
  const glm::vec3 velocity = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)) * 10.0f;
  constexpr int kRun = 2000;
  auto place = [&](int step) {
    truck.transform().SetPosition(start + velocity * (Game::kFixedDeltaTime * step));
  };
  for (int step = 0; step < kRun; ++step) {
    place(step);
    physics.Step();
  }
  const long enters = counter->enters;

  // Timed: the same drive over and over (the jump back to the start is one step in 2,000).
  int step = 0;
  for (auto _ : state) {
    place(step);
    physics.Step();
    if (++step == kRun) step = 0;
  }
  benchmark::DoNotOptimize(counter->stays);
  state.counters["enters"] = static_cast<double>(enters);
  state.counters["stays"] = static_cast<double>(counter->stays);
}
BENCHMARK(BM_TriggerStep);

}  // namespace
}  // namespace hw
