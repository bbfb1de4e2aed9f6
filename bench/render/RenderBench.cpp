// Frames per second and draw calls of the showcase scene and of harbour at 720 x 1280,
// offscreen, on whatever GL the machine has (Mesa's llvmpipe on a machine without a GPU), and
// the heap allocations of the renderer's pass over a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/engine/Scene.h"
#include "support/Allocations.h"

namespace hw {
namespace {

struct Showcase {
  std::unique_ptr<GameSession> session;
  frontend::Window window;
  frontend::Renderer renderer;
  std::string error;

  long renderAllocations = 0;  // made inside the renderer's pass

  explicit Showcase(int extraTrees, const char* sceneName = "showcase") {
    frontend::Window::Options o;
    o.offscreen = true;
    o.vsync = false;
    if (!window.Open(o, &error) || !renderer.Init(false, &error)) return;
    GameOptions options;
    options.persistent = false;
    options.echoLog = false;
    std::vector<std::string> errors;
    session = GameSession::Create(options, errors);
    if (!session || !session->StartScene(sceneName, errors)) {
      error = errors.empty() ? std::string("cannot load ") + sceneName : errors.front();
      session.reset();
      return;
    }
    Game& game = session->GetGame();
    GameObject* tree = session->Content().Template("Tree", errors);
    Scene& scene = *game.ActiveScene();
    GameObject& forest = scene.CreateObject("Forest");
    // a seeded scatter on both sides of the showcase, most of it in view
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; tree && i < extraTrees; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const glm::vec3 at(side * (15.0f + next() * 30.0f), 0.0f, -20.0f + next() * 75.0f);
      scene.Instantiate(*tree, at, glm::angleAxis(next() * 6.28f, glm::vec3(0, 1, 0)),
                        &forest.transform());
    }
    game.Input().screenSize = window.FramebufferSize();
    game.renderStep = [this](Game& g) {
      const long before = gAllocations.load(std::memory_order_relaxed);
      renderer.Render(g, window.FramebufferSize());
      renderAllocations += gAllocations.load(std::memory_order_relaxed) - before;
    };
  }
};

void Run(benchmark::State& state, int extraTrees, const char* scene = "showcase",
         bool drive = false) {
  Showcase show(extraTrees, scene);
  if (!show.session) {
    state.SkipWithError(show.error.c_str());
    return;
  }
  Game& game = show.session->GetGame();
  AutopilotOptions pilotOptions;
  pilotOptions.out = nullptr;
  Autopilot pilot(pilotOptions);
  if (drive) game.inputStep = [&pilot](Game& g) { pilot.Step(g); };
  // warm up: textures, glyphs; a driver is past the start screen and on its way
  for (int i = 0; i < (drive ? 120 : 10); ++i) game.Frame(1.0f / 60.0f);
  show.renderAllocations = 0;
  for (auto _ : state) {
    game.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(frontend::ReadFramebuffer(1, 1));  // waits for the frame
  }
  const auto& stats = show.renderer.LastStats();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["meshInstances"] = stats.meshInstances;
  state.counters["sprites"] = stats.sprites;
  state.counters["renderAllocsPerFrame"] =
      double(show.renderAllocations) / double(std::max<int64_t>(1, state.iterations()));
  game.inputStep = nullptr;
}

void BM_Showcase(benchmark::State& state) {
  Run(state, 0);
}
void BM_ShowcaseWith500Trees(benchmark::State& state) {
  Run(state, 500);
}
// harbour as a level starts: the truck at the quay, the interface over the world
void BM_Harbour(benchmark::State& state) {
  Run(state, 0, "harbour");
}
// harbour with the autopilot driving, the same 300 frames every run
void BM_HarbourDriving(benchmark::State& state) {
  Run(state, 0, "harbour", true);
}
BENCHMARK(BM_Showcase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Harbour)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HarbourDriving)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_ShowcaseWith500Trees)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace hw
