/*
 * Steps the truck's smoke, skin bob, dust, trail and wheels one frame at a time and compares what
 * they wrote to particle effects and transforms. Parts are built inside the callback given to
 * TruckWorld, which also stores pointers to them for the test body. From there a test changes the
 * truck's state, either its data fields or its position, runs a frame and reads the result, so a
 * change shows only after the next frame. The dust and trail tests share WheelWorld, which adds
 * ground volumes to drive over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "support/TruckFixture.h"
#include "truck/Effects.h"

namespace hw {
namespace {

using test::TruckWorld;

TEST(TruckSmokeManager, TheSmokeThickensInTheFrameACutIsSeenAndThinsAfterIt) {
  TruckSmokeManager* smoke = nullptr;
  ParticleEffect* effect = nullptr;
  TruckWorld w({2, 6, 0}, [&](CarriageData& truck) {
    GameObject& o = truck.gameObject().GetScene().CreateObject("Smoke", &truck.transform());
    effect = o.AddComponent<ParticleEffect>();
    effect->rateMultiplier = 1.5f;
    smoke = o.AddComponent<TruckSmokeManager>();
    smoke->carriage = &truck;
  });
  // The rows run in order on one world, so a row's expected rate depends on those before it: false
  // gives 1.5 at first but 5 once a cut has been seen. The repeated rows show that a rate holds
  // and does not build up over frames.
  struct Step {
    bool cutting;
    float rate;
  };
  // Before the first cut the designed rate; then 20 while cutting, 5 after.
  for (const Step& s : {Step{false, 1.5f}, Step{true, 20.0f}, Step{true, 20.0f}, Step{false, 5.0f},
                        Step{false, 5.0f}, Step{true, 20.0f}}) {
    w.truck->IsCutting = s.cutting;
    w.game.Frame(0.02f);
    EXPECT_FLOAT_EQ(effect->RateMultiplier(), s.rate);
    // Only the rows with cutting set expect 20, so this comparison gives the same value as
    // s.cutting.
    EXPECT_EQ(smoke->Cutting(), s.rate == 20.0f);
  }
}

TEST(TruckEffects, AnEffectWithoutParticlesLogsOnceAndDoesNothing) {
  TruckWorld w({2, 6, 0}, [&](CarriageData& truck) {
    Scene& s = truck.gameObject().GetScene();
    // Neither object is given a ParticleEffect, while both get their truck pointer, so the update
    // is reached with the effect missing.
    s.CreateObject("Smoke", &truck.transform()).AddComponent<TruckSmokeManager>()->carriage =
        &truck;
    s.CreateObject("Dust", &truck.transform()).AddComponent<WheelsParticles>()->truckData = &truck;
  });
  w.truck->IsCutting = true;
  w.Run(0.2f);
  int smoke = 0, dust = 0;
  for (const std::string& line : w.GetLog().lines) {
    // The comparison adds 1 for a line containing the message and 0 otherwise. A message repeated
    // during the run would push the count above 1.
    smoke += line.find("TruckSmokeManager: no particle effect") != std::string::npos;
    dust += line.find("WheelsParticles: no particle effect") != std::string::npos;
  }
  EXPECT_EQ(smoke, 1);
  EXPECT_EQ(dust, 1);
}

TEST(TruckShaker, TheSkinBobsAboutItsRestPosition) {
  GameObject* skin = nullptr;
  TruckWorld w({2, 6, 0}, [&](CarriageData& truck) {
    skin = &truck.gameObject().GetScene().CreateObject("Skin", &truck.transform());
    skin->transform().SetLocalPosition({0, 0.5f, 0});
    auto* shaker = truck.gameObject().AddComponent<TruckShaker>();
    shaker->truckSkinHolder = skin;
    shaker->amount = 0.05f;
    shaker->speed = 30.0f;
  });
  float low = 1e9f, high = -1e9f;
  // At speed 30 a 0.02 s frame moves the sine by 0.6 rad, so some sample falls within 0.3 rad of
  // each peak, where the sine is at least 0.955. The measured swing is therefore at least 0.0955,
  // inside the 0.01 tolerance around 0.1.
  for (int i = 0; i < 60; ++i) {
    w.game.Frame(0.02f);
    const glm::vec3 p = skin->transform().LocalPosition();
    EXPECT_NEAR(p.y, 0.5f + std::sin(w.game.Time() * 30.0f) * 0.05f, 1e-5f);
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  EXPECT_NEAR(high - low, 0.1f, 0.01f);
}

// Wheel dust beside a trigger under the truck, and a trail.
struct WheelWorld {
  // These three must stay declared before w: its constructor runs the callback that fills them,
  // and members declared after it would be initialised afterwards, losing the pointers.
  WheelsParticles* wheels = nullptr;
  std::vector<ParticleEffect*> dust;
  TrailRenderer* trail = nullptr;
  TruckWorld w;
  WheelWorld()
      : w({2, 6, 0}, [&](CarriageData& truck) {
          Scene& s = truck.gameObject().GetScene();
          truck.gameObject().AddComponent<KinematicBody>();
          GameObject& o = s.CreateObject("WheelDust", &truck.transform());
          auto* box = o.AddComponent<BoxCollider>();
          box->SetSize({2, 0.3f, 1});
          box->SetIsTrigger(true);
          // Both effects hang under the dust object and exist before WheelsParticles is added to
          // it, whereas the trail sits under the truck and is handed over by pointer.
          for (const char* side : {"Left", "Right"}) {
            auto* effect = s.CreateObject(side, &o.transform()).AddComponent<ParticleEffect>();
            dust.push_back(effect);
          }
          trail = s.CreateObject("Trail", &truck.transform()).AddComponent<TrailRenderer>();
          wheels = o.AddComponent<WheelsParticles>();
          wheels->truckData = &truck;
          wheels->trail = trail;
        }) {}
  GameObject& Ground(const std::string& name, float z, float depth) {
    GameObject& g = w.scene->CreateObject(name);
    g.transform().SetPosition({0, 0, z});
    auto* box = g.AddComponent<BoxCollider>();
    box->SetSize({10, 0.2f, depth});
    box->SetIsTrigger(true);
    return g;
  }
  // Dusty and Quiet are not opposites: with one side emitting and the other not, both return
  // false, so a half-switched pair fails either check.
  bool Dusty() const {
    for (const ParticleEffect* e : dust)
      if (!e->EmissionEnabled()) return false;
    return true;
  }
  bool Quiet() const {
    for (const ParticleEffect* e : dust)
      if (e->EmissionEnabled()) return false;
    return true;
  }
  // Places the truck at z in one jump, with x and y at 0, then runs one frame so that the trigger
  // changes have been handled when the caller looks.
  void DriveTo(float z) {
    w.truck->transform().SetPosition({0, 0, z});
    w.game.Frame(0.02f);
  }
};

TEST(WheelsParticles, DustRisesOnGroundVolumesAndStopsAtAnyExit) {
  WheelWorld ww;
  EXPECT_EQ(ww.wheels->Emissions().size(), 2u);
  EXPECT_TRUE(ww.Quiet()) << "switched off when created";
  ww.Ground("Sand", 10, 10);  // z 5..15
  ww.Ground("Dirt", 18, 10);  // z 13..23
  // The wheel box is 1 deep, so it reaches 0.5 either side of the truck: 7.5..8.5 here touches
  // only the sand, 13.5..14.5 touches both volumes, and 19.5..20.5 only the dirt.
  ww.DriveTo(8);
  EXPECT_TRUE(ww.Dusty());
  ww.DriveTo(14);  // on both
  EXPECT_TRUE(ww.Dusty());
  ww.DriveTo(20);  // off the sand, still on the dirt: that exit stops the dust
  EXPECT_TRUE(ww.Quiet());
  ww.DriveTo(40);
  EXPECT_TRUE(ww.Quiet());
}

TEST(WheelsParticles, TheTrailMarksOnlyTurnsSharperThanTwentyDegrees) {
  WheelWorld ww;
  struct Case {
    float angle;
    bool trail;
  };
  // Both signs of exactly 20 leave the trail off, so the limit is strict and applies to the size
  // of the angle. Ending on 19.9 after 50 checks that the trail also switches off again.
  for (const Case c : {Case{0, false}, Case{20, false}, Case{-20, false}, Case{20.5f, true},
                       Case{-20.5f, true}, Case{50, true}, Case{19.9f, false}}) {
    ww.w.truck->DirectionAngle = c.angle;
    ww.w.game.Frame(0.02f);
    EXPECT_EQ(ww.trail->Emitting(), c.trail) << c.angle;
  }
}

TEST(WheelsController, WheelsSpinOnlyWhileMovingAndThePivotsSteerAgainstTheAngle) {
  WheelsController* wheels = nullptr;
  GameObject *pivot = nullptr, *front = nullptr, *rear = nullptr;
  TruckWorld w({2, 6, 0}, [&](CarriageData& truck) {
    Scene& s = truck.gameObject().GetScene();
    pivot = &s.CreateObject("Pivot", &truck.transform());
    front = &s.CreateObject("Front", &pivot->transform());
    rear = &s.CreateObject("Rear", &truck.transform());
    wheels = truck.gameObject().AddComponent<WheelsController>();
    // A front wheel is split in two: the pivot takes the steering and its child the spin. The rear
    // joint has no child listed and spins itself.
    wheels->frontWheelsJoints = {pivot};
    wheels->frontWheelsChilds = {front};
    wheels->rearWheelsJoints = {rear};
    wheels->truckData = &truck;
    wheels->rotateSpeed = 2.0f;
  });
  w.truck->DirectionAngle = 30.0f;
  w.game.Frame(0.5f);
  EXPECT_EQ(front->transform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "not moving";
  // Steering is expected even while the truck stands still, as a turn about the pivot's local z
  // with the sign of DirectionAngle reversed.
  const glm::quat steer = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 0, 1));
  EXPECT_NEAR(glm::dot(pivot->transform().LocalRotation(), steer), 1.0f, 1e-6f);

  w.truck->IsMoving = true;
  w.game.Frame(0.5f);  // 2 rad/s for 0.5 s: one radian about the wheel's own x
  const glm::quat spun = glm::angleAxis(1.0f, glm::vec3(1, 0, 0));
  // A quaternion and its negative describe the same rotation, so the absolute dot product accepts
  // either one.
  EXPECT_NEAR(std::abs(glm::dot(front->transform().LocalRotation(), spun)), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(rear->transform().LocalRotation(), spun)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace hw
