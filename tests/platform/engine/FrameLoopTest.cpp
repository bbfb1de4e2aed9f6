#include <gtest/gtest.h>

#include "platform/engine/Game.h"
#include "platform/engine/HookRecorder.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"

namespace hw {
namespace {

using test::HookLog;

// Notes the frame steps it can see: physics steps, Update, sequences, LateUpdate, end of frame.
class StepProbe : public Component {
  HW_COMPONENT_INLINE(StepProbe)
 public:
  void Start() override {
    StartSequence(EveryFrame());
    StartSequence(EveryEnd());
  }
  void FixedUpdate() override { HookLog().push_back("fixed"); }
  void Update() override { HookLog().push_back("update"); }
  void LateUpdate() override { HookLog().push_back("late"); }
  Sequence EveryFrame() {
    for (;;) {
      co_await NextFrame{};
      HookLog().push_back("sequence");
    }
  }
  Sequence EveryEnd() {
    for (;;) {
      co_await EndOfFrame{};
      HookLog().push_back("end-of-frame");
    }
  }
};

TEST(FrameLoop, StepsRunInTheDocumentedOrder) {
  HookLog().clear();
  Game game;
  game.inputStep = [](Game&) { HookLog().push_back("input"); };
  game.renderStep = [](Game&) { HookLog().push_back("render"); };
  game.NewScene("s").CreateObject("P").AddComponent<StepProbe>();
  game.Frame(0.02f);
  HookLog().clear();
  game.Frame(0.04f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"fixed", "fixed", "input", "update", "sequence",
                                                 "late", "render", "end-of-frame"}));
}

TEST(FrameLoop, FixedStepsFollowTheAccumulatorWithACap) {
  Game game;
  game.NewScene("s");
  // (frame duration, physics steps in that frame), in sequence on one game
  const std::pair<float, int> frames[] = {
      {0.01f, 0}, {0.01f, 1}, {0.05f, 2}, {0.01f, 1}, {1.0f, Game::kMaxPhysicsSteps}, {0.02f, 1},
  };
  for (auto [dt, steps] : frames) {
    game.Frame(dt);
    EXPECT_EQ(game.PhysicsStepsLastFrame(), steps) << "dt " << dt;
  }
  EXPECT_NEAR(game.Time(), 1.10f, 1e-5f) << "game time counts the whole stall";
}

}  // namespace
}  // namespace hw
