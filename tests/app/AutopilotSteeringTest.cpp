// The autopilot's steering on its own, in the shipped `clearing`: from the start tap on, it drives
// the truck to given points through the pointer alone (presses and drags of the input state,
// routed like a finger's), within a bound in game time. The truck is full of stones from the
// start, so the trees it drives through do not hold it for cutting and the Cabin takes nothing.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "app/AutopilotFinger.h"
#include "app/AutopilotFixture.h"
#include "app/AutopilotRoute.h"
#include "app/AutopilotSteering.h"
#include "app/AutopilotView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "truck/Cargo.h"

namespace hw {
namespace {

constexpr float kFrame = test::ShippedGame::kFrame;

class SteeringRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shipped.Start("clearing"));
    game().inputStep = [this](Game& g) {
      InputState& input = g.Input();
      finger.BeginFrame(input);
      glm::vec2 tap;
      if (view.StartScreen(tap)) {
        finger.Tap(input, tap);
      } else if (driving) {
        const glm::vec2 drag =
            steering.Steer(g.TimeExact(), Truck(), target, &route, &g.GetPhysics(),
                           view.ObstacleMask(), [](AutopilotRoute& r) { r.ClearPaint(); });
        finger.Drag(input, view.Pad(), drag);
      } else {
        finger.Lift(input);
      }
    };
  }
  Game& game() { return shipped.GetGame(); }
  Scene& scene() { return *game().ActiveScene(); }
  CarriageData& truck() { return *view.Truck(); }
  glm::vec2 Position() {
    const glm::vec3 p = truck().transform().Position();
    return {p.x, p.z};
  }
  SteeringTruck Truck() {
    SteeringTruck t;
    t.position = Position();
    const glm::vec3 f = truck().forwardVec;
    if (glm::length(glm::vec2(f.x, f.z)) > 1e-4f) t.heading = glm::normalize(glm::vec2(f.x, f.z));
    t.holding = truck().IsCutting;
    t.blocked = truck().IsObstacle;
    return t;
  }

  // Attaches the eyes (after any object the test adds), fills the truck and taps the start
  // screen away.
  void Start() {
    game().Frame(kFrame);  // the added objects start
    ASSERT_TRUE(view.Attach(game(), scene()));
    ASSERT_EQ(shipped.LoadPieces("StonePiece", 30), 30);
    view.PrepareRoute(route);
    glm::vec2 tap;
    for (int i = 0; i < 120 && view.StartScreen(tap); ++i) game().Frame(kFrame);
    ASSERT_FALSE(view.StartScreen(tap)) << "the start screen did not go";
  }

  // Drives to `to` until the truck is within `radius`; the game time it took, or -1 when
  // `bound` seconds passed first. The finger lifts at the end.
  double DriveTo(glm::vec2 to, float radius, double bound) {
    target = to;
    driving = true;
    steering.Reset();
    const double start = game().TimeExact();
    double took = -1.0;
    while (game().TimeExact() - start < bound) {
      game().Frame(kFrame);
      if (truck().IsObstacle) ++blockedFrames;
      if (glm::length(Position() - to) <= radius) {
        took = game().TimeExact() - start;
        break;
      }
    }
    driving = false;
    game().Frame(kFrame);
    return took;
  }

  // A fence from the shipped template at `position`, turned `degrees` about the vertical.
  void AddFence(glm::vec3 position, float degrees) {
    std::vector<std::string> errors;
    GameObject* fence = shipped.session->Content().Template("Fence", errors);
    ASSERT_TRUE(fence) << ::testing::PrintToString(errors);
    scene().Instantiate(*fence, position,
                        glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
  }

  test::ShippedGame shipped;
  AutopilotFinger finger;
  AutopilotView view;
  AutopilotSteering steering;
  AutopilotRoute route;
  glm::vec2 target{0.0f};
  bool driving = false;
  int blockedFrames = 0;
};

// One errand after another from where the last ended; bounds are a few seconds over the
// straight line at the truck's 10 units a second. Points inside the circle the truck turns on
// (about 1.7 units) need it to make room first: circling them would never arrive.
TEST_F(SteeringRun, DrivesThroughThePointerToEachPointInTurn) {
  Start();
  struct Errand {
    const char* what;
    glm::vec2 to;
    bool besideTruck;  // `to` is (right, ahead) of the truck where the errand starts
    double bound;
  };
  const Errand errands[] = {
      {"into the jungle", {-6.0f, 12.0f}, false, 5.0},
      {"to the Cabin", {0.0f, 30.0f}, false, 5.0},
      {"back past the start, a U-turn", {6.0f, -8.0f}, false, 7.0},
      {"inside the turn, just right of the truck", {2.0f, 0.5f}, true, 4.0},
      {"just behind the truck", {0.0f, -3.0f}, true, 4.0},
      {"the far side of the jungle", {-12.0f, 20.0f}, false, 7.0},
  };
  for (const Errand& e : errands) {
    glm::vec2 to = e.to;
    if (e.besideTruck) {
      const SteeringTruck t = Truck();
      const glm::vec2 right(t.heading.y, -t.heading.x);
      to = t.position + right * e.to.x + t.heading * e.to.y;
    }
    const double took = DriveTo(to, 1.0f, e.bound);
    EXPECT_GE(took, 0.0) << e.what << ": not there after " << e.bound << " s; the truck is at ("
                         << Position().x << ", " << Position().y << ")";
  }
  EXPECT_FALSE(finger.Down());
  EXPECT_FALSE(truck().IsMoving) << "the lifted finger stops the truck";
}

// A fence across the way: the route goes round its end and the truck never runs into it.
TEST_F(SteeringRun, GoesRoundAFenceAcrossTheWay) {
  AddFence({2.0f, 0.0f, 12.0f}, 0.0f);
  Start();
  const double took = DriveTo({2.0f, 26.0f}, 1.5f, 8.0);
  EXPECT_GE(took, 0.0) << "the truck is at (" << Position().x << ", " << Position().y << ")";
  EXPECT_EQ(blockedFrames, 0) << "the truck ran into the fence";
}

// Starting against a fence, blocked: it turns on the spot to a free heading, drives off and
// round to the far side.
TEST_F(SteeringRun, TurnsAwayFromAFenceThatBlocksItAndGetsRound) {
  AddFence({2.0f, 0.0f, 1.5f}, 0.0f);
  Start();
  const double took = DriveTo({2.0f, 16.0f}, 1.5f, 10.0);
  EXPECT_GE(took, 0.0) << "the truck is at (" << Position().x << ", " << Position().y << ")";
  EXPECT_GT(blockedFrames, 0) << "the fence was meant to block the truck at the start";
  EXPECT_GE(steering.Troubles(), 1);
}

}  // namespace
}  // namespace hw
