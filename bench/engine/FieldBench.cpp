#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "app/GameSession.h"
#include "fields/SourceSkins.h"
#include "fields/Sources.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "support/Allocations.h"
#include "truck/Cargo.h"

namespace hw {
namespace {

constexpr float kDt = 1.0f / 60;
// The jungle of clearing and a point on open ground beside it (world x, z).
const glm::vec2 kJungle{-6.5f, 12.0f};
const glm::vec2 kOpen{4.0f, 0.0f};
constexpr float kArrived = 2.0f;

// The fixed drag: a tap on the start screen, then one finger held down 60 pixels from where it
// pressed, towards the jungle until the truck reaches its middle, then towards the open ground
// beside it until the truck gets there, over and over (screen x, y follow world x, z).
struct Driver {
  bool in = true;
  void Drive(int frame, const glm::vec3& truck, InputState& input) {
    input.pointerPressed = input.pointerReleased = false;
    if (frame == 10 || frame == 30) {
      input.pointerDown = input.pointerPressed = true;
      input.pointerPosition = {360, frame == 10 ? 640 : 400};
    } else if (frame == 12) {
      input.pointerDown = false;
      input.pointerReleased = true;
    } else if (frame > 30) {
      const glm::vec2 at{truck.x, truck.z};
      if (glm::length((in ? kJungle : kOpen) - at) < kArrived) in = !in;
      const glm::vec2 to = (in ? kJungle : kOpen) - at;
      const float length = glm::length(to);
      input.pointerPosition =
          glm::vec2(360, 400) + (length > 0 ? to / length * 60.0f : glm::vec2(0));
    }
  }
};

// What a frame may change when it cuts or spawns: objects made or destroyed, cuts started or
// ended, sources cut down or grown back.
struct FieldState {
  size_t objects = 0;
  int cutting = 0, regrowing = 0;
  bool operator==(const FieldState&) const = default;
};
FieldState Read(const Scene& scene, const std::vector<BuildingMaterialSourceSkin*>& skins) {
  FieldState s;
  s.objects = scene.ObjectCount();
  for (const BuildingMaterialSourceSkin* skin : skins) {
    s.regrowing += skin->IsRegrowing();
    s.cutting += skin->parentData && skin->parentData->IsCutting;
  }
  return s;
}

// One frame of clearing: the truck driving through the jungle by the fixed drag while trees are
// cut and grow back; a full truck is emptied between frames (not timed).
void BM_FieldFrame(benchmark::State& state) {
  GameOptions options;
  options.persistent = false;
  options.echoLog = false;
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  if (!session || !session->StartScene("clearing", errors)) {
    state.SkipWithError("clearing does not load");
    return;
  }
  Game& game = session->GetGame();
  Scene& scene = *game.ActiveScene();
  CarriageData* truck = scene.FindObjectOfType<CarriageData>();
  int frame = 0;
  Driver driver;
  game.inputStep = [&](Game& g) { driver.Drive(frame, truck->transform().Position(), g.Input()); };
  for (; frame < 60; ++frame) game.Frame(kDt);
  const std::vector<BuildingMaterialSourceSkin*> skins =
      scene.FindObjectsOfType<BuildingMaterialSourceSkin>(true);

  long allocations = 0, quietAllocations = 0, quietFrames = 0, cuts = 0;
  FieldState before = Read(scene, skins);
  for (auto _ : state) {
    if (!truck->HasSpace()) {
      state.PauseTiming();
      BuildingMaterial* piece = nullptr;
      while (truck->PopMaterial(piece)) scene.Destroy(piece->gameObject());
      game.Frame(kDt);
      ++frame;
      before = Read(scene, skins);
      state.ResumeTiming();
    }
    const long at = gAllocations.load(std::memory_order_relaxed);
    game.Frame(kDt);
    ++frame;
    const long made = gAllocations.load(std::memory_order_relaxed) - at;
    allocations += made;
    const FieldState after = Read(scene, skins);
    if (after == before) {
      quietAllocations += made;
      ++quietFrames;
    }
    cuts += after.regrowing > before.regrowing;
    before = after;
  }
  game.inputStep = nullptr;
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["allocs_quiet_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["cuts_per_1000_frames"] = 1000.0 * static_cast<double>(cuts) / frames;
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
}  // namespace hw
