/*
 * Measures what one call of Game::Frame costs under three loads: plain Update dispatch, waiting
 * sequences and a loaded level. Each benchmark builds its own game, runs warm-up frames, then
 * times frames in the state loop. The library may call a benchmark function several times with
 * different iteration counts, so setup stays ahead of the loop, where it is not timed. Two of them
 * also read gAllocations around each frame to report the mean number of allocations.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/GameSession.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "support/Allocations.h"

namespace hw {
namespace {

// Each N gives a distinct component type with the same body, so dispatch over several types can be
// timed with equal work in each.
template <int N>
class Counter : public Component {
  HW_COMPONENT_INLINE(Counter)
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

// 10,000 components of 4 types created in mixed order; one iteration is one frame.
void BM_UpdateDispatch(benchmark::State& state) {
  Game game;
  Scene& scene = game.NewScene("bench");
  constexpr int kComponents = 10000;
  for (int i = 0; i < kComponents; ++i) {
    GameObject& o = scene.CreateObject("o");
    switch (i % 4) {
      case 0:
        o.AddComponent<Counter<0>>();
        break;
      case 1:
        o.AddComponent<Counter<1>>();
        break;
      case 2:
        o.AddComponent<Counter<2>>();
        break;
      default:
        o.AddComponent<Counter<3>>();
        break;
    }
  }
  game.Frame(0.0f);  // Start everything
  for (auto _ : state) game.Frame(0.0f);
  const auto* first = scene.Roots().front()->gameObject().GetComponent<Counter<0>>();
  // The frame before the loop also calls Update, hence the + 1: after 1000 iterations the count
  // must be 1001. Only this one component is checked.
  if (!first || first->updates != static_cast<int>(state.iterations()) + 1)
    state.SkipWithError("an update was not dispatched");
  // Inverted rate: time divided by iterations times components. A frame of 50 us over 10,000
  // components shows as 5 ns.
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(kComponents),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch);

class Looper : public Component {
  HW_COMPONENT_INLINE(Looper)
 public:
  int resumes = 0;
  // Never finishes, so the number of live sequences stays the same for the whole run.
  Sequence Loop() {
    for (;;) {
      co_await NextFrame{};
      ++resumes;
    }
  }
};

// 1,000 sequences each waiting one frame in a loop; one iteration is one frame.
void BM_SequenceFrame(benchmark::State& state) {
  Game game;
  Scene& scene = game.NewScene("bench");
  constexpr int kSequences = 1000;
  for (int i = 0; i < kSequences; ++i) {
    auto* l = scene.CreateObject("o").AddComponent<Looper>();
    l->StartSequence(l->Loop());
  }
  for (int i = 0; i < 3; ++i) game.Frame(0.016f);  // warm the lists
  long allocations = 0;
  for (auto _ : state) {
    // Read right around Frame, so that only its allocations count. Relaxed order is enough, as the
    // number guards no other data.
    long before = gAllocations.load(std::memory_order_relaxed);
    game.Frame(0.016f);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["per_resume"] = benchmark::Counter(
      static_cast<double>(kSequences),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceFrame);

// One headless frame of the first shipped level (`clearing`) at 1/60 s, loaded as `haulwright
// run` loads it: in-memory services, the portrait reference screen. The level idles (no input).
void BM_LevelFrame(benchmark::State& state) {
  GameOptions options;
  options.persistent = false;
  options.echoLog = false;
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  // The session is tested first because Create can return null. A failure may leave errors empty,
  // hence the fallback text below.
  if (!session || !session->StartScene("clearing", errors)) {
    state.SkipWithError(errors.empty() ? "clearing refused" : errors.front().c_str());
    return;
  }
  Game& game = session->GetGame();
  game.Input().screenSize = {720, 1280};
  for (int i = 0; i < 60; ++i) game.Frame(1.0f / 60);  // past the first-frame work
  long allocations = 0;
  for (auto _ : state) {
    const long before = gAllocations.load(std::memory_order_relaxed);
    game.Frame(1.0f / 60);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  // A snapshot taken after the last frame, not a mean over the run.
  state.counters["objects"] = static_cast<double>(game.ActiveScene()->ObjectCount());
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw
