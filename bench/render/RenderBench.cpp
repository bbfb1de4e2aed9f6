// Frames per second and draw calls of the showcase scene at 720 x 1280, offscreen, on whatever
// GL the machine has (Mesa's llvmpipe on a machine without a GPU).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

// Owns everything one run needs. A failed setup step returns early with session null and the
// reason in error, so callers test session before use. Members are destroyed in reverse order: the
// renderer goes before the window, and the session last.
struct Showcase {
  std::unique_ptr<GameSession> session;
  frontend::Window window;
  frontend::Renderer renderer;
  std::string error;

  explicit Showcase(int extraTrees) {
    frontend::Window::Options o;
    o.offscreen = true;
    o.vsync = false;
    if (!window.Open(o, &error) || !renderer.Init(false, &error)) return;
    GameOptions options;
    options.persistent = false;
    options.echoLog = false;
    std::vector<std::string> errors;
    session = GameSession::Create(options, errors);
    if (!session || !session->StartScene("showcase", errors)) {
      error = errors.empty() ? "cannot load the showcase" : errors.front();
      session.reset();
      return;
    }
    Game& game = session->GetGame();
    GameObject* tree = session->Content().Template("Tree", errors);
    Scene& scene = *game.ActiveScene();
    GameObject& forest = scene.CreateObject("Forest");
    // a seeded scatter on both sides of the showcase, most of it in view
    uint32_t seed = 12345;
    // The seed wraps modulo 2^32. Its top 24 bits divided by 2^24 give a float from 0 up to but
    // not including 1; 24 bits fit a float exactly.
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; tree && i < extraTrees; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      // Even i lands at x from -45 to -15, odd i from 15 to 45, and z runs from -20 to 55.
      const glm::vec3 at(side * (15.0f + next() * 30.0f), 0.0f, -20.0f + next() * 75.0f);
      scene.Instantiate(*tree, at, glm::angleAxis(next() * 6.28f, glm::vec3(0, 1, 0)),
                        &forest.transform());
    }
    game.Input().screenSize = window.FramebufferSize();
    // The callback captures this, so frames may run only while this object is alive.
    game.renderStep = [this](Game& g) { renderer.Render(g, window.FramebufferSize()); };
  }
};

void Run(benchmark::State& state, int extraTrees) {
  Showcase show(extraTrees);
  if (!show.session) {
    state.SkipWithError(show.error.c_str());
    return;
  }
  Game& game = show.session->GetGame();
  for (int i = 0; i < 10; ++i) game.Frame(1.0f / 60.0f);  // warm up: textures, glyphs
  for (auto _ : state) {
    game.Frame(1.0f / 60.0f);
    // Reading a pixel back makes GL finish drawing; without it the loop could time little more
    // than queuing commands.
    benchmark::DoNotOptimize(frontend::ReadFramebuffer(1, 1));  // waits for the frame
  }
  // These figures describe the last frame drawn, not an average over the run.
  const auto& stats = show.renderer.LastStats();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["meshInstances"] = stats.meshInstances;
  state.counters["sprites"] = stats.sprites;
}

void BM_Showcase(benchmark::State& state) {
  Run(state, 0);
}
void BM_ShowcaseWith500Trees(benchmark::State& state) {
  Run(state, 500);
}
// Wall time is used because drawing done on a GPU or in driver threads is missing from the main
// thread's CPU time.
BENCHMARK(BM_Showcase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ShowcaseWith500Trees)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace hw
