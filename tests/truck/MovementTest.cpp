/*
 * Steps a small truck scene, a camera anchor and a four-wheeled car through engine frames and
 * compares positions, headings and angles with numbers worked out from blend rates and speeds. The
 * truck tests build a DrivingWorld, send the game start event and then feed it either pointer
 * input or direct Move calls. The tests and the movement share one CarriageData, through which
 * speed and obstacle settings go in and the heading and angle come out. The camera tests call the
 * drag handlers themselves, and the car tests set key flags and let one frame carry them to the
 * wheels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "support/TruckFixture.h"
#include "truck/Movement.h"

namespace hw {
namespace {

using test::DrivingRig;
using test::TruckWorld;

// The rig must stay declared before the world: members are built in declaration order, and the
// world's constructor argument captures this to fill the rig.
struct DrivingWorld {
  DrivingRig rig;
  TruckWorld w{{2, 6, 0}, [this](CarriageData& truck) {
                 rig.Build(truck, truck.gameObject().GetScene().GetGame());
               }};
  TruckMovement& movement() { return *rig.movement; }
  CarriageData& truck() { return *w.truck; }
  glm::vec3 Position() { return w.truck->transform().Position(); }
  // Taken from the body, which carries the turn, while Position reads the truck's own transform.
  glm::vec3 Heading() { return rig.body->transform().Forward(); }
  void StartGame() { GameStartEvent::Invoke(); }
  // One frame of `dt` with no input, then one Move as the input would send it in that frame.
  void MoveOnce(const glm::vec3& drag, float dt) {
    // Move takes no time step, so the frame run just before it settles the dt that its turn and
    // travel scale with.
    w.game.Frame(dt);
    movement().Move(drag, 1.0f);
  }
};

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(TruckMovement, NothingMovesBeforeTheGameStarts) {
  DrivingWorld d;
  // With so small a threshold the 100 unit pointer shift counts as a drag, so only the missing
  // game start can hold the truck still.
  d.rig.input->DragMinDelta = 1e-4f;
  d.w.game.Input().pointerPosition = {360, 600};
  d.rig.input->TouchDown();
  d.w.game.Input().pointerPosition = {460, 700};
  d.w.Run(0.5f);
  EXPECT_EQ(d.Position(), glm::vec3(0.0f));
  EXPECT_FALSE(d.truck().IsMoving);
  d.rig.input->TouchUp();

  d.StartGame();
  EXPECT_TRUE(d.movement().CanMove);
  auto& audio = static_cast<RecordingAudio&>(d.w.game.Audio());
  // Comparing the whole list shows that the start played one sound and that the touch before it
  // played none.
  EXPECT_EQ(audio.played, (std::vector<std::string>{"TruckStart"}));
  d.w.game.Input().pointerPosition = {360, 600};
  d.rig.input->TouchDown();
  // No frame runs between the touch and this check: the touch itself sets the flag, and the
  // release clears it just as directly.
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
  // Taken after the frame that starts the drag, so what follows is ten whole steps of 10 x 0.02 =
  // 0.2, or 2 units.
  const glm::vec3 start = d.Position();
  for (int i = 0; i < 10; ++i) d.w.game.Frame(0.02f);
  EXPECT_NEAR(d.Position().z - start.z, 10 * 10.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(d.Position().x, 0.0f, 1e-5f);
  d.rig.input->TouchUp();
  // Any coasting during these 0.2 seconds would carry the distance past 2.
  d.w.Run(0.2f);
  EXPECT_NEAR(d.Position().z - start.z, 2.0f, 1e-4f) << "no inertia";
}

TEST(TruckMovement, ARightAngleDragTurnsWithTheLagAndReadsFiftyUntilLessRemains) {
  DrivingWorld d;
  d.StartGame();
  d.MoveOnce({1, 0, 0}, 0.02f);
  // The heading blends at 5 per second, here by 5 x 0.02 = 0.1, from (0, 0, 1) towards (1, 0, 0).
  // The result (0.1, 0, 0.9) is stored without being normalised.
  EXPECT_NEAR(d.truck().forwardVec.x, 0.1f, 1e-6f);
  EXPECT_NEAR(d.truck().forwardVec.z, 0.9f, 1e-6f);
  // The step is scaled by the length of that blend, sqrt(0.01 + 0.81) = 0.906, so the truck covers
  // 0.181 instead of 0.2 while turning this hard.
  EXPECT_NEAR(glm::length(d.Position()), std::sqrt(0.82f) * 10.0f * 0.02f, 1e-5f)
      << "about 0.91 of its speed";
  // The new heading is about 6.3 degrees round, which leaves 83.7 to the drag, and that is clamped
  // to 50.
  EXPECT_FLOAT_EQ(d.truck().DirectionAngle, 50.0f);
  bool sawLess = false;
  for (int frame = 0; frame < 100; ++frame) {
    d.MoveOnce({1, 0, 0}, 0.02f);
    // Measured after Move, because DirectionAngle is the angle left from the already turned
    // heading.
    const float remaining = SignedAngleAboutUp(d.truck().forwardVec, {1, 0, 0});
    if (remaining >= 50.0f) {
      EXPECT_FLOAT_EQ(d.truck().DirectionAngle, 50.0f) << frame;
    } else {
      sawLess = true;
      EXPECT_NEAR(d.truck().DirectionAngle, remaining, 1e-3f) << frame;
    }
  }
  // Without this the loop could pass while never reaching the unclamped branch.
  EXPECT_TRUE(sawLess);
  EXPECT_NEAR(d.Heading().x, 1.0f, 1e-3f);
}

TEST(TruckMovement, DirectionAngleIsSignedByTheSideOfTheDragAndClamped) {
  struct Case {
    float dragDegrees;  // from the facing, clockwise seen from above
    float expected;
  };
  // For a 20 degree drag the 0.1 blend gives x = 0.0342 and z = 0.994, a turn of 1.97 degrees, so
  // 18.03 remain. Near 180 the sign must still follow the side of the drag.
  const Case cases[] = {{90, 50}, {-90, -50}, {20, 18.03f}, {-20, -18.03f}, {179, 50}, {-179, -50}};
  for (const Case& c : cases) {
    // A new world for each case, since the heading reached in one would change the angle left in
    // the next.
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
  // A zero blend has no direction to face, so this frame turns a quarter circle to +x instead. The
  // drag is then 90 degrees away, which reads as 50.
  EXPECT_NEAR(d.Heading().x, 1.0f, 1e-5f) << "a bounded turn towards the drag";
  EXPECT_FLOAT_EQ(d.truck().DirectionAngle, 50.0f);
  for (int frame = 0; frame < 30; ++frame) {
    d.MoveOnce({0, 0, -1}, 0.1f);
    // Every link is checked, as a NaN in the heading would pass from trailer 1 to trailer 2 and on
    // to their facings.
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
    // At 30 degrees and coefficient 1, h.x = 0.5 x 0.1 = 0.05, t1.x = 0.05 x 0.044 = 0.0022 and
    // t2.x = 0.0022 x 0.06 = 0.00013. Trailer 2 follows the direction trailer 1 has just taken, so
    // the order matters. With coefficient 0 both stay at f.
    const glm::vec3 h = f + (drag - f) * 0.1f;
    const glm::vec3 t1 = f + (h - f) * (2.2f * 0.02f * coef);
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
  // The drive must really reach the limit, or the bounds asserted in the loop would prove nothing.
  EXPECT_NEAR(most1, 70.0f, 1e-3f);
  EXPECT_GT(most2, 10.0f);
  // Directions far outside the limits are brought back onto them, each side by its own limit.
  struct Case {
    float start1, start2;  // degrees from the heading, from trailer 1's direction before it
                           // is brought back
    float a1, a2;
  };
  // In the first case trailer 2 starts at -100 + 120 = 20 degrees from the heading. Trailer 1 is
  // brought back to -70, which puts trailer 2 at 90 from it, so it stops at 70. In the second, 150
  // - 160 = -10 is -80 from trailer 1 at 70, and becomes -70.
  for (const Case& c : {Case{-100, 120, -70, 70}, Case{150, -160, 70, -70}}) {
    const glm::vec3 h = d.truck().forwardVec;
    d.movement().trailer1_Direction = TurnAboutUp(h, c.start1);
    d.movement().trailer2_Direction = TurnAboutUp(d.movement().trailer1_Direction, c.start2);
    // With no blending and a drag along the present heading, only the limits can change the two
    // directions.
    d.truck().moveSpeedCoef = 0.0f;
    d.MoveOnce(h, 0.02f);
    EXPECT_NEAR(SignedAngleAboutUp(d.truck().forwardVec, d.movement().trailer1_Direction), c.a1,
                1e-3f);
    EXPECT_NEAR(
        SignedAngleAboutUp(d.movement().trailer1_Direction, d.movement().trailer2_Direction), c.a2,
        1e-3f);
  }
}

TEST(TruckMovement, TheTrailersHangFromTheBackOfWhatPullsThemWhileTheTruckTurnsOnTheSpot) {
  DrivingWorld d;
  // As the shipped truck has it: the second trailer hangs from the first.
  GameObject& first = *d.w.trailerObjects[0];
  GameObject& second = *d.w.trailerObjects[1];
  // With this parent, turning the first trailer also carries the second, so the checks below cover
  // both links of the chain.
  second.transform().SetParent(&first.transform(), true);
  d.StartGame();
  d.truck().moveSpeedCoef = 0.0f;  // held still by a cut: only the heading turns
  float most1 = 0.0f, most2 = 0.0f;
  for (int frame = 0; frame < 160; ++frame) {
    const float angle = frame < 80 ? 170.0f : -100.0f;  // right round, then back the other way
    // The drag is set from the current heading each frame, so the truck never catches up with it
    // and keeps turning.
    d.MoveOnce(TurnAboutUp(d.Heading(), angle), 0.02f);
    const glm::vec3 heading = d.Heading();
    const glm::vec3 facing1 = first.transform().Forward(), facing2 = second.transform().Forward();
    // four units behind the body, then four behind the first trailer, as the content places them
    const glm::vec3 hitch1 = d.rig.body->transform().Position() - heading * 4.0f;
    const glm::vec3 hitch2 = first.transform().Position() - facing1 * 4.0f;
    ASSERT_LT(glm::length(first.transform().Position() - hitch1), 1e-4f) << frame;
    ASSERT_LT(glm::length(second.transform().Position() - hitch2), 1e-4f) << frame;
    // These are the facings of the objects, which settle towards the direction vectors and so have
    // to keep the limit on their own account.
    const float a1 = std::abs(SignedAngleAboutUp(heading, facing1));
    const float a2 = std::abs(SignedAngleAboutUp(facing1, facing2));
    ASSERT_LE(a1, 70.0f + 1e-3f) << frame << ": the first trailer's facing";
    ASSERT_LE(a2, 70.0f + 1e-3f) << frame << ": the second trailer's facing";
    most1 = std::max(most1, a1);
    most2 = std::max(most2, a2);
  }
  EXPECT_EQ(d.Position(), glm::vec3(0.0f)) << "on the spot";
  EXPECT_NEAR(most1, 70.0f, 1e-3f) << "the turn took the first trailer to its limit";
  EXPECT_GT(most2, 10.0f);
}

TEST(TruckMovement, ATiltedBodyStillDrivesOnTheGround) {
  DrivingWorld d;
  d.StartGame();
  // The unit facing here has z = 0.894. Dropping its y without normalising again would shorten the
  // step below 0.2.
  d.rig.body->transform().SetForward({0, 0.5f, 1});  // nose up on a slope
  d.MoveOnce({0, 0, 1}, 0.02f);
  EXPECT_NEAR(d.Position().y, 0.0f, 1e-6f);
  EXPECT_NEAR(d.Position().z, 10.0f * 0.02f, 1e-5f) << "full speed along the flat heading";
  EXPECT_NEAR(d.truck().forwardVec.y, 0.0f, 1e-6f);
}

TEST(TruckMovement, ABlockedOrStoppedTruckTurnsOnTheSpot) {
  DrivingWorld d;
  d.StartGame();
  d.truck().IsObstacle = true;
  d.MoveOnce({1, 0, 0}, 0.02f);
  EXPECT_EQ(d.Position(), glm::vec3(0.0f));
  // One step turns the body to x = 0.1 / 0.906 = 0.11, so turning goes on while travel is stopped.
  EXPECT_GT(d.Heading().x, 0.05f);
  EXPECT_FLOAT_EQ(d.movement().moveSpeed(), 0.0f);
  d.truck().IsObstacle = false;
  // The obstacle flag is cleared first, so the zero coefficient alone has to stop the truck.
  d.truck().moveSpeedCoef = 0.0f;
  d.MoveOnce({1, 0, 0}, 0.02f);
  EXPECT_EQ(d.Position(), glm::vec3(0.0f));
}

TEST(TruckCameraPos, TheAnchorLeadsTheDragAndHeadsBackToTheBodyOnRelease) {
  DrivingRig rig;
  // The truck is placed after the rig is built, yet the target must start at (5, 0, 7), so it
  // cannot be fixed during Build.
  TruckWorld w({2, 6, 0}, [&rig](CarriageData& truck) {
    rig.Build(truck, truck.gameObject().GetScene().GetGame());
    truck.transform().SetPosition({5, 0, 7});
  });
  TruckCameraPos& camera = *rig.camera;
  EXPECT_EQ(camera.transform().Parent(), nullptr) << "the truck does not carry it";
  EXPECT_EQ(camera.target, glm::vec3(5, 0, 7)) << "the target starts at the body";

  rig.input->OnDrag(true);
  EXPECT_TRUE(camera.isb);
  rig.input->DragAction(glm::vec3(0, 0, 2), 1.0f);  // not a unit vector: normalised
  // The anchor aims 14 units ahead of the body along the drag: 7 + 14 = 21. Using the raw length
  // of 2 would give 35.
  EXPECT_EQ(camera.target, glm::vec3(5, 0, 21));
  const glm::vec3 before = camera.transform().Position();
  w.game.Frame(0.25f);
  // The anchor closes the gap at 1 per second, so 0.25 seconds covers a quarter of it.
  const glm::vec3 expected = before + (glm::vec3(5, 0, 21) - before) * 0.25f;
  EXPECT_NEAR(camera.transform().Position().z, expected.z, 1e-4f);
  w.game.Frame(2.0f);  // a long frame closes the whole way, never beyond
  EXPECT_NEAR(camera.transform().Position().z, 21.0f, 1e-4f);

  rig.body->transform().SetPosition({6, 0, 9});
  rig.input->OnDrag(false);
  EXPECT_FALSE(camera.isb);
  // Release aims at where the body is now, not where it stood when the drag began.
  EXPECT_EQ(camera.target, glm::vec3(6, 0, 9));
  // Each 0.1 second frame leaves 0.9 of the gap. After 100 of them the 12 units shrink to about
  // 0.0003, inside the tolerance.
  w.Run(10.0f, 0.1f);
  EXPECT_NEAR(glm::length(camera.transform().Position() - glm::vec3(6, 0, 9)), 0.0f, 1e-3f);
}

TEST(TruckCameraPos, TheViewKeepsItsFacingWhicheverWayTheTruckStarts) {
  for (const float yaw : {0.0f, 18.0f, -17.5f, 90.0f}) {
    DrivingRig rig;
    GameObject* view = nullptr;
    TruckWorld w({2, 6, 0}, [&](CarriageData& truck) {
      rig.Build(truck, truck.gameObject().GetScene().GetGame());
      GameObject& camera =
          truck.gameObject().GetScene().CreateObject("View", &rig.camera->transform());
      // The view has only a downward tilt of its own. If the anchor kept the truck's yaw, 90
      // degrees would give forward.x = cos 55 = 0.57.
      camera.transform().SetLocalEulerAngles({55, 0, 0});
      view = &camera;
      truck.transform().SetPosition({5, 0, 7});
      truck.transform().SetEulerAngles({0, yaw, 0});
    });
    EXPECT_EQ(rig.camera->transform().Parent(), nullptr) << yaw;
    EXPECT_NEAR(glm::length(rig.camera->transform().Position() - glm::vec3(5, 0, 7)), 0.0f, 1e-4f)
        << yaw;
    const glm::vec3 forward = view->transform().Forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f) << yaw << ": the view looks straight up the level";
    EXPECT_GT(forward.z, 0.0f) << yaw;
  }
}

// A car with its four wheel bodies.
CarController* AddCar(Scene& s) {
  GameObject& o = s.CreateObject("Car");
  auto* car = o.AddComponent<CarController>();
  // Pointers to the car's own references, so the loop fills the fields themselves and not copies.
  Ref<WheelBody>* wheels[] = {&car->frontRightWheel, &car->frontLeftWheel, &car->rearRightWheel,
                              &car->rearLeftWheel};
  for (Ref<WheelBody>* wheel : wheels)
    *wheel = s.CreateObject("Wheel", &o.transform()).AddComponent<WheelBody>();
  return car;
}

TEST(CarController, LaterKeysWinAndTheBrakeHoldsWithoutThrottle) {
  struct Case {
    std::vector<Key> keys;
    float vertical, horizontal, brake;
  };
  // A held key gives 0.1 either way; S overrides W and A overrides D. Steering alone leaves the
  // vertical input at 0, so the brake force stays at 30.
  const Case cases[] = {
      {{}, 0, 0, 30},
      {{Key::W}, 0.1f, 0, 0},
      {{Key::S}, -0.1f, 0, 0},
      {{Key::W, Key::S}, -0.1f, 0, 0},
      {{Key::D}, 0, 0.1f, 30},
      {{Key::A}, 0, -0.1f, 30},
      {{Key::A, Key::D}, 0, -0.1f, 30},
  };
  for (const Case& c : cases) {
    Game game;
    Scene& s = game.NewScene("car");
    auto* car = AddCar(s);
    for (Key k : c.keys) game.Input().keys[static_cast<int>(k)] = true;
    game.Frame(0.02f);  // one physics step
    const std::string what = std::to_string(c.keys.size()) + " keys";
    EXPECT_FLOAT_EQ(car->verticalInput, c.vertical) << what;
    EXPECT_FLOAT_EQ(car->horizontalInput, c.horizontal) << what;
    EXPECT_FLOAT_EQ(car->bForce, c.brake) << what;
    // A held key steers 30 x 0.1 = 3 degrees, and both front wheels take the same angle.
    EXPECT_FLOAT_EQ(car->steeringAngle, 30.0f * c.horizontal) << what;
    EXPECT_FLOAT_EQ(car->frontLeftWheel->steerAngle, car->steeringAngle) << what;
    EXPECT_FLOAT_EQ(car->frontRightWheel->steerAngle, car->steeringAngle) << what;
  }
}

TEST(CarController, TheDrivetrainPicksTheDrivenWheelsAndOnlyFourWheelDriveBrakes) {
  using D = CarController::Drivetrain;
  struct Case {
    D drivetrain;
    bool front, rear, brakes;
  };
  for (const Case& c : {Case{D::FWD, true, false, false}, Case{D::RWD, false, true, false},
                        Case{D::FourWD, true, true, true}}) {
    Game game;
    Scene& s = game.NewScene("car");
    auto* car = AddCar(s);
    car->drivetrain = c.drivetrain;
    game.Input().keys[static_cast<int>(Key::W)] = true;
    game.Frame(0.02f);
    // The W input of 0.1 times a motor force of 60 gives 6 on each driven wheel, and the others
    // must stay at 0.
    const float motor = 0.1f * 60.0f;
    const int which = static_cast<int>(c.drivetrain);
    EXPECT_FLOAT_EQ(car->frontLeftWheel->motorTorque, c.front ? motor : 0.0f) << which;
    EXPECT_FLOAT_EQ(car->frontRightWheel->motorTorque, c.front ? motor : 0.0f) << which;
    EXPECT_FLOAT_EQ(car->rearLeftWheel->motorTorque, c.rear ? motor : 0.0f) << which;
    EXPECT_FLOAT_EQ(car->rearRightWheel->motorTorque, c.rear ? motor : 0.0f) << which;
    // The same car runs on, so this step shows the change from throttle to brake.
    game.Input().keys[static_cast<int>(Key::W)] = false;
    game.Frame(0.02f);  // no throttle: the step's brake force is breakForce
    EXPECT_FLOAT_EQ(car->rearLeftWheel->brakeTorque, c.brakes ? 30.0f : 0.0f) << which;
    EXPECT_FLOAT_EQ(car->frontRightWheel->brakeTorque, c.brakes ? 30.0f : 0.0f) << which;
  }
}

TEST(CarController, AMissingWheelIsSkipped) {
  Game game;
  Scene& s = game.NewScene("car");
  auto* car = s.CreateObject("Car").AddComponent<CarController>();
  // Four-wheel drive makes the step deal with motor and brake on all four wheels, none of which is
  // set here.
  car->drivetrain = CarController::Drivetrain::FourWD;
  game.Input().keys[static_cast<int>(Key::D)] = true;
  game.Frame(0.02f);
  // The angle, 30 x 0.1, is worked out even with no wheel to receive it.
  EXPECT_FLOAT_EQ(car->steeringAngle, 3.0f);
}

}  // namespace
}  // namespace hw
