/*
 * Times how long one engine frame takes when many objects play the same looping clip. Clip and
 * controller are built once and handed to the game's asset store, and every animator is then given
 * the same controller pointer. Setup stays outside the timed loop, so only the frame calls are
 * measured.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

// 500 animated objects in a looping bounce that keys a child's position and scale (arrows,
// badges): one iteration is one frame of 1/60 s.
void BM_AnimatedStates(benchmark::State& state) {
  Game game;
  auto clip = std::make_unique<AnimationClip>();
  clip->SetName("Bounce");
  clip->length = 0.4f;
  clip->loop = true;
  ClipTrack track;
  track.path = "Head";
  track.smooth = true;
  track.position = {{0.0f, {0, 0, 0}}, {0.2f, {0, 1, 0}}, {0.4f, {0, 0, 0}}};
  track.scale = {{0.0f, {1, 1, 1}}, {0.2f, {1.2f, 1.2f, 1.2f}}, {0.4f, {1, 1, 1}}};
  clip->tracks.push_back(track);
  auto controller = std::make_unique<AnimatorController>();
  controller->SetName("Arrow");
  AnimatorState bounce;
  bounce.name = "TopDown";
  // The unique_ptr is moved away here, so the state takes its pointer from the reference Add
  // returns.
  bounce.clip = static_cast<AnimationClip*>(&game.Assets().Add(std::move(clip)));
  controller->states.push_back(bounce);
  auto* c = static_cast<AnimatorController*>(&game.Assets().Add(std::move(controller)));

  Scene& scene = game.NewScene("bench");
  constexpr int kAnimated = 500;
  for (int i = 0; i < kAnimated; ++i) {
    GameObject& o = scene.CreateObject("Arrow");
    scene.CreateObject("Head", &o.transform());
    o.AddComponent<Animator>()->SetController(c);
  }
  game.Frame(1.0f / 60.0f);
  for (auto _ : state) game.Frame(1.0f / 60.0f);
  // Inverted rate: elapsed time divided by iterations times 500, so a 1 ms frame reads as 2 us per
  // animator.
  state.counters["per_animator"] = benchmark::Counter(
      static_cast<double>(kAnimated),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatedStates);

}  // namespace
}  // namespace hw
