/*
 * Checks how a drag becomes heading, travel and trailer motion. Some tests go through the input,
 * with a pointer position and touches; most call Move directly after a frame of known length, so
 * the expected numbers can be worked out by hand. At each Move the heading blends towards the
 * drag, the first trailer's direction towards the heading and the second's towards the first.
 * Driving needs the game start event, so each test raises it before expecting motion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/TruckFixture.h"
#include "truck/Movement.h"

namespace hw {
namespace {

using test::DrivingRig;
using test::TruckWorld;

// A truck with its driving rig, ready for input. The rig is declared before the world because the
// world's constructor runs the callback that builds it; in the other order the callback would use
// a rig not yet constructed.
struct DrivingWorld {
  DrivingRig rig;
  TruckWorld w{{2, 6, 0}, [this](CarriageData& truck) {
                 rig.Build(truck, truck.gameObject().GetScene().GetGame());
               }};
  TruckMovement& movement() { return *rig.movement; }
  CarriageData& truck() { return *w.truck; }
  glm::vec3 Position() { return w.truck->transform().Position(); }
  glm::vec3 Heading() { return rig.body->transform().Forward(); }
  void StartGame() { GameStartEvent::Invoke(); }
  // One frame of `dt` with no input, then one Move as the input would send it in that frame.
  void MoveOnce(const glm::vec3& drag, float dt) {
    // The frame has to come first: Move is passed no time step, yet its blends and distance scale
    // with dt.
    w.game.Frame(dt);
    movement().Move(drag, 1.0f);
  }
};

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(TruckMovement, NothingMovesBeforeTheGameStarts) {
  DrivingWorld d;
  // A tiny threshold makes the pointer's movement count as a drag, so the truck standing still is
  // down to the game not having started.
  d.rig.input->DragMinDelta = 1e-4f;
  d.w.game.Input().pointerPosition = {360, 600};
  d.rig.input->TouchDown();
  d.w.game.Input().pointerPosition = {460, 700};
  d.w.Run(0.5f);
  EXPECT_EQ(d.Position(), glm::vec3(0.0f));
  EXPECT_FALSE(d.truck().IsMoving);
  // Ends the first touch, so the one after the start event begins afresh.
  d.rig.input->TouchUp();

  d.StartGame();
  EXPECT_TRUE(d.movement().CanMove);
  auto& audio = static_cast<RecordingAudio&>(d.w.game.Audio());
  EXPECT_EQ(audio.played, (std::vector<std::string>{"TruckStart"}));
  d.w.game.Input().pointerPosition = {360, 600};
  d.rig.input->TouchDown();
  // Touching alone marks the truck as moving, before there is any drag.
  EXPECT_TRUE(d.truck().IsMoving);
  d.rig.input->TouchUp();
  EXPECT_FALSE(d.truck().IsMoving);
}

TEST(TruckMovement, ADragMovesTheTruckOncePerFrame) {
  DrivingWorld d;
  d.StartGame();
  d.rig.input->DragMinDelta = 1e-4f;
  d.w.game.Input().pointerPosition = {360, 600};
  d.rig.input->TouchDown();
  d.w.game.Input().pointerPosition = {360, 700};  // straight up the screen: the truck's facing
  d.w.game.Frame(0.02f);                          // the drag starts and steers
  // Read after the frame in which the drag starts, so exactly ten steady frames are measured: 10 x
  // 10 units per second x 0.02 s = 2 units.
  const glm::vec3 start = d.Position();
  for (int i = 0; i < 10; ++i) d.w.game.Frame(0.02f);
  EXPECT_NEAR(d.Position().z - start.z, 10 * 10.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(d.Position().x, 0.0f, 1e-5f);
  d.rig.input->TouchUp();
  d.w.Run(0.2f);
  EXPECT_NEAR(d.Position().z - start.z, 2.0f, 1e-4f) << "no inertia";
}

TEST(TruckMovement, ARightAngleDragTurnsWithTheLagAndReadsFiftyUntilLessRemains) {
  DrivingWorld d;
  d.StartGame();
  // The heading blends by 5 x 0.02 = 0.1 of the way: (0, 0, 1) towards (1, 0, 0) gives (0.1, 0,
  // 0.9). It is not brought back to unit length, so the truck covers 0.181 units instead of 0.2.
  d.MoveOnce({1, 0, 0}, 0.02f);
  EXPECT_NEAR(d.truck().forwardVec.x, 0.1f, 1e-6f);
  EXPECT_NEAR(d.truck().forwardVec.z, 0.9f, 1e-6f);
  EXPECT_NEAR(glm::length(d.Position()), std::sqrt(0.82f) * 10.0f * 0.02f, 1e-5f)
      << "about 0.91 of its speed";
  // About 83.7 degrees are still to turn, which is held to the limit of 50.
  EXPECT_FLOAT_EQ(d.truck().DirectionAngle, 50.0f);
  bool sawLess = false;
  for (int frame = 0; frame < 100; ++frame) {
    d.MoveOnce({1, 0, 0}, 0.02f);
    const float remaining = SignedAngleAboutUp(d.truck().forwardVec, {1, 0, 0});
    if (remaining >= 50.0f) {
      EXPECT_FLOAT_EQ(d.truck().DirectionAngle, 50.0f) << frame;
    } else {
      sawLess = true;
      EXPECT_NEAR(d.truck().DirectionAngle, remaining, 1e-3f) << frame;
    }
  }
  EXPECT_TRUE(sawLess);
  EXPECT_NEAR(d.Heading().x, 1.0f, 1e-3f);
}

TEST(TruckMovement, DirectionAngleIsSignedByTheSideOfTheDragAndClamped) {
  struct Case {
    float dragDegrees;  // from the facing, clockwise seen from above
    float expected;
  };
  // The angle is what remains after the frame's blend. For 20 degrees, a tenth of the way turns
  // the heading by about 1.97, leaving 18.03. At 90 and 179 the remainder is beyond 50 and is
  // clamped, keeping its sign.
  const Case cases[] = {{90, 50}, {-90, -50}, {20, 18.03f}, {-20, -18.03f}, {179, 50}, {-179, -50}};
  for (const Case& c : cases) {
    DrivingWorld d;
    d.StartGame();
    d.MoveOnce(TurnAboutUp({0, 0, 1}, c.dragDegrees), 0.02f);
    EXPECT_NEAR(d.truck().DirectionAngle, c.expected, 0.01f) << c.dragDegrees;
  }
}

TEST(TruckMovement, AnExactUTurnAtTenthOfASecondTurnsOnTheSpotWithoutNaN) {
  DrivingWorld d;
  d.StartGame();
  d.MoveOnce({0, 0, -1}, 0.1f);  // 5 x 0.1 = 0.5: the straight blend would be the zero vector
  EXPECT_EQ(d.Position(), glm::vec3(0.0f)) << "no move this frame";
  // The blend has no direction to give here, so the truck makes a quarter turn instead. That
  // leaves 90 degrees to go, which the direction angle shows as 50.
  EXPECT_NEAR(d.Heading().x, 1.0f, 1e-5f) << "a bounded turn towards the drag";
  EXPECT_FLOAT_EQ(d.truck().DirectionAngle, 50.0f);
  // The turn has to finish and the truck drive off, with every direction staying finite. A zero
  // vector normalised anywhere along the chain would show up as NaN here.
  for (int frame = 0; frame < 30; ++frame) {
    d.MoveOnce({0, 0, -1}, 0.1f);
    for (const glm::vec3& v :
         {d.Position(), d.Heading(), d.truck().forwardVec, d.movement().trailer1_Direction,
          d.movement().trailer2_Direction, d.w.trailerObjects[0]->transform().Forward(),
          d.w.trailerObjects[1]->transform().Forward()})
      ASSERT_TRUE(Finite(v)) << frame;
  }
  EXPECT_NEAR(d.Heading().z, -1.0f, 1e-3f);
  EXPECT_LT(d.Position().z, -5.0f);
}

TEST(TruckMovement, TrailersBlendAtTheirRatesTimesTheSpeedCoefficient) {
  for (float coef : {1.0f, 0.5f, 0.0f}) {
    DrivingWorld d;
    d.StartGame();
    d.truck().moveSpeedCoef = coef;
    const glm::vec3 drag = TurnAboutUp({0, 0, 1}, 30);
    d.MoveOnce(drag, 0.02f);
    const glm::vec3 f(0, 0, 1);
    // The heading's blend leaves out the coefficient, so a slowed truck still steers at its full
    // rate.
    const glm::vec3 h = f + (drag - f) * 0.1f;
    // At a coefficient of 1 the first trailer goes 4.4% of the way to the new heading; at 0 its
    // direction stays put.
    const glm::vec3 t1 = f + (h - f) * (2.2f * 0.02f * coef);
    // The second trailer follows the first one's direction as already updated in this frame, so
    // the order of the two steps matters.
    const glm::vec3 t2 = f + (t1 - f) * (3.0f * 0.02f * coef);
    const std::string what = "coef " + std::to_string(coef);
    for (int axis : {0, 2}) {
      EXPECT_NEAR(d.movement().trailer1_Direction[axis], t1[axis], 1e-6f) << what;
      EXPECT_NEAR(d.movement().trailer2_Direction[axis], t2[axis], 1e-6f) << what;
    }
    // The facings settle onto the directions at 20 per second, whatever the coefficient.
    const glm::vec3 facing1 = glm::normalize(f + (t1 - f) * 0.4f);
    const glm::vec3 facing2 = glm::normalize(f + (t2 - f) * 0.4f);
    EXPECT_NEAR(d.w.trailerObjects[0]->transform().Forward().x, facing1.x, 1e-5f) << what;
    EXPECT_NEAR(d.w.trailerObjects[1]->transform().Forward().x, facing2.x, 1e-5f) << what;
    if (coef == 0.0f) {
      EXPECT_EQ(d.Position(), glm::vec3(0.0f)) << "a held truck turns on the spot";
    }
  }
}

TEST(TruckMovement, ATrailerNeverLagsMoreThanItsLimitBehindWhatPullsIt) {
  DrivingWorld d;
  d.StartGame();
  d.truck().moveSpeedCoef = 0.2f;  // slow trailers: the limits engage
  float most1 = 0.0f, most2 = 0.0f;
  for (int frame = 0; frame < 150; ++frame) {
    // First a turn right round, then a swing to the side, so the trailers are pulled far from the
    // heading.
    const float angle = frame < 75 ? 180.0f : 90.0f;
    d.MoveOnce(TurnAboutUp({0, 0, 1}, angle), 0.02f);
    const float a1 = SignedAngleAboutUp(d.truck().forwardVec, d.movement().trailer1_Direction);
    const float a2 =
        SignedAngleAboutUp(d.movement().trailer1_Direction, d.movement().trailer2_Direction);
    ASSERT_LE(std::abs(a1), 70.0f + 1e-3f) << frame;
    ASSERT_LE(std::abs(a2), 70.0f + 1e-3f) << frame;
    most1 = std::max(most1, std::abs(a1));
    most2 = std::max(most2, std::abs(a2));
  }
  // Shows that the limit was really reached; otherwise the checks in the loop could pass without
  // it ever acting.
  EXPECT_NEAR(most1, 70.0f, 1e-3f);
  EXPECT_GT(most2, 10.0f);
  // Directions far outside the limits are brought back onto them, each side by its own limit.
  struct Case {
    float start1, start2;  // degrees from the heading, from trailer 1's direction before it
                           // is brought back
    float a1, a2;
  };
  // In the first case trailer 1 goes from -100 to -70. Trailer 2 started 120 from the old -100, at
  // 20 from the heading, which is now 90 from trailer 1 and is cut to 70. The second case mirrors
  // this: 150 becomes 70, and trailer 2 at -10 lies -80 from it, cut to -70.
  for (const Case& c : {Case{-100, 120, -70, 70}, Case{150, -160, 70, -70}}) {
    const glm::vec3 h = d.truck().forwardVec;
    d.movement().trailer1_Direction = TurnAboutUp(h, c.start1);
    d.movement().trailer2_Direction = TurnAboutUp(d.movement().trailer1_Direction, c.start2);
    // A zero coefficient stops the trailers' blends, and dragging along the heading keeps it
    // still, so only the limits change the directions.
    d.truck().moveSpeedCoef = 0.0f;
    d.MoveOnce(h, 0.02f);
    EXPECT_NEAR(SignedAngleAboutUp(d.truck().forwardVec, d.movement().trailer1_Direction), c.a1,
                1e-3f);
    EXPECT_NEAR(
        SignedAngleAboutUp(d.movement().trailer1_Direction, d.movement().trailer2_Direction), c.a2,
        1e-3f);
  }
}

TEST(TruckMovement, ATiltedBodyStillDrivesOnTheGround) {
  DrivingWorld d;
  d.StartGame();
  // The heading has to lose its height and then return to unit length. Dropping the height alone
  // would leave it short, and the truck would cover less than 0.2 units.
  d.rig.body->transform().SetForward({0, 0.5f, 1});  // nose up on a slope
  d.MoveOnce({0, 0, 1}, 0.02f);
  EXPECT_NEAR(d.Position().y, 0.0f, 1e-6f);
  EXPECT_NEAR(d.Position().z, 10.0f * 0.02f, 1e-5f) << "full speed along the flat heading";
  EXPECT_NEAR(d.truck().forwardVec.y, 0.0f, 1e-6f);
}

// Both an obstacle and a zero coefficient bring the speed to 0 but leave steering alone, which is
// how a blocked truck can turn away.
TEST(TruckMovement, ABlockedOrStoppedTruckTurnsOnTheSpot) {
  DrivingWorld d;
  d.StartGame();
  d.truck().IsObstacle = true;
  d.MoveOnce({1, 0, 0}, 0.02f);
  EXPECT_EQ(d.Position(), glm::vec3(0.0f));
  EXPECT_GT(d.Heading().x, 0.05f);
  EXPECT_FLOAT_EQ(d.movement().moveSpeed(), 0.0f);
  // Cleared so that the second half tests the coefficient by itself.
  d.truck().IsObstacle = false;
  d.truck().moveSpeedCoef = 0.0f;
  d.MoveOnce({1, 0, 0}, 0.02f);
  EXPECT_EQ(d.Position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace hw
