// The whole game played headless by the autopilot, levels 1 to 6 from a fresh store, at the
// game's fixed frame time of 1/60 s: simulated frames per CPU-second for each level's scene,
// and the heap allocations of the frames in which no object was spawned or destroyed.
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "support/Allocations.h"

namespace hw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevels = 6;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct LevelFigures {
  std::string scene;
  long frames = 0;
  double cpu = 0.0;                // every frame of the level, its load frame included
  double load = 0.0;               // the frame that built the level's scene
  long quietFrames = 0;            // no object made or destroyed, no scene load
  long quietAllocations = 0;       // heap allocations in those frames
  long quietWorst = 0;             // the most in one of them
  long quietPilotAllocations = 0;  // the autopilot's share
};

// One iteration plays levels 1 to 6 in a row, as a new player would. The figures are those of the
// last iteration: the first one warms the process up (its first level ran 100k to 175k frames
// per CPU-second from run to run, the later ones within a few per cent).
void BM_AutopilotPlaysLevels(benchmark::State& state) {
  for (auto _ : state) {
    GameOptions options;
    options.persistent = false;
    options.echoLog = false;
    std::vector<std::string> errors;
    auto session = GameSession::Create(options, errors);
    if (!session || !session->StartScene("boot", errors)) {
      state.SkipWithError("the shipped content does not start");
      return;
    }
    Game& game = session->GetGame();
    AutopilotOptions pilotOptions;
    pilotOptions.out = nullptr;
    pilotOptions.levels = kLevels;
    Autopilot pilot(pilotOptions);
    long pilotAllocations = 0;  // made by the autopilot itself, in its input step
    game.inputStep = [&pilot, &pilotAllocations](Game& g) {
      const long before = gAllocations.load(std::memory_order_relaxed);
      pilot.Step(g);
      pilotAllocations += gAllocations.load(std::memory_order_relaxed) - before;
    };

    // frames count for the level scene they ran in: the n-th one loaded after the boot scene
    int loads = 0;
    game.onSceneLoaded.push_back([&loads](Scene& scene) {
      if (scene.Name() != "boot") ++loads;
    });
    // The CPU clock is read only where a level's frames begin and end: reading it costs a
    // system call, a good part of a frame.
    std::vector<LevelFigures> levels(kLevels);
    int timed = -1;  // the level whose frames the clock is counting
    double timedSince = CpuSeconds();
    while (!pilot.Finished()) {
      const int loadsBefore = loads;
      Scene* before = game.ActiveScene();
      const size_t objects = before ? before->ObjectCount() : 0;
      const uint64_t made = before ? before->ObjectsMade() : 0;
      const long allocations = gAllocations.load(std::memory_order_relaxed);
      const long pilotBefore = pilotAllocations;
      const bool loading = game.SceneLoadPending();
      const double loadStart = loading ? CpuSeconds() : 0.0;
      game.Frame(kFrame);
      const double loadCpu = loading ? CpuSeconds() - loadStart : 0.0;
      const long allocated = gAllocations.load(std::memory_order_relaxed) - allocations;
      Scene* after = game.ActiveScene();
      const int level = loads - 1;
      if (level != timed) {  // this frame loaded the next level: it counts for the new one
        const double now = CpuSeconds();
        if (timed >= 0 && timed < kLevels)
          levels[static_cast<size_t>(timed)].cpu += now - timedSince;
        timed = level;
        timedSince = now;
      }
      if (level < 0 || level >= kLevels || !after) continue;
      LevelFigures& f = levels[static_cast<size_t>(level)];
      f.scene = after->Name();
      if (loads != loadsBefore) {  // the load frame: building the scene, timed apart
        f.load += loadCpu;
        continue;
      }
      ++f.frames;
      if (loads == loadsBefore && before == after && after->ObjectCount() == objects &&
          after->ObjectsMade() == made) {
        ++f.quietFrames;
        f.quietAllocations += allocated;
        f.quietPilotAllocations += pilotAllocations - pilotBefore;
        if (allocated > f.quietWorst) f.quietWorst = allocated;
      }
    }
    if (timed >= 0 && timed < kLevels)
      levels[static_cast<size_t>(timed)].cpu += CpuSeconds() - timedSince;
    game.inputStep = nullptr;
    if (pilot.Failed()) {
      state.SkipWithError(pilot.Failure().c_str());
      return;
    }
    long frames = 0, quiet = 0, quietAllocations = 0, quietPilot = 0;
    double cpu = 0.0;
    for (int i = 0; i < kLevels; ++i) {
      const LevelFigures& f = levels[static_cast<size_t>(i)];
      const std::string name = "L" + std::to_string(i + 1) + "_" + f.scene;
      state.counters[name + "_frames_per_cpu_s"] =
          f.cpu > f.load ? static_cast<double>(f.frames) / (f.cpu - f.load) : 0.0;
      state.counters[name + "_load_ms"] = f.load * 1000.0;
      state.counters[name + "_frames"] = static_cast<double>(f.frames);
      frames += f.frames + 1;
      cpu += f.cpu;
      quiet += f.quietFrames;
      quietAllocations += f.quietAllocations;
      quietPilot += f.quietPilotAllocations;
      state.counters[name + "_allocs_per_quiet_frame"] =
          f.quietFrames > 0 ? static_cast<double>(f.quietAllocations) / f.quietFrames : 0.0;
      state.counters[name + "_allocs_worst_quiet_frame"] = static_cast<double>(f.quietWorst);
    }
    state.counters["all_frames_per_cpu_s"] = cpu > 0.0 ? frames / cpu : 0.0;
    state.counters["all_allocs_per_quiet_frame"] =
        quiet > 0 ? static_cast<double>(quietAllocations) / quiet : 0.0;
    state.counters["all_autopilot_allocs_per_quiet_frame"] =
        quiet > 0 ? static_cast<double>(quietPilot) / quiet : 0.0;
    state.counters["all_quiet_frames_share"] =
        frames > 0 ? static_cast<double>(quiet) / frames : 0.0;
  }
}
BENCHMARK(BM_AutopilotPlaysLevels)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hw
