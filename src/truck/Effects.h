#pragma once
// The truck's effects: shake, exhaust smoke, wheels and their dust.
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "truck/Cargo.h"

namespace hw {

// The idling bob of the truck's visible model: every frame `truckSkinHolder` stands at its
// local position when created, raised by sin(game time x speed) x amount.
class TruckShaker : public Component {
  HW_COMPONENT(TruckShaker)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;

  // designer-set
  Ref<GameObject> truckSkinHolder;
  float amount = 0.0f;         // bob height
  float speed = 0.0f;          // radians per second
  glm::vec3 startingUp{0.0f};  // the holder's rest position, taken when created
  bool isShaking = false;      // not read
};

// Thicker exhaust smoke while the truck cuts: the particle effect on this object keeps its
// designed rate until the first cut; from then on its rate multiplier is kCuttingRate in the
// frame the truck is first seen cutting and kIdleRate in the first frame after the cut ends.
// Without a particle effect on its object it logs one line before its first frame and does
// nothing.
class TruckSmokeManager : public Component {
  HW_COMPONENT(TruckSmokeManager)
 public:
  static constexpr float kCuttingRate = 20.0f;
  static constexpr float kIdleRate = 5.0f;

  void Reflect(Fields& fields) override;
  void Start() override;
  void Update() override;

  bool Cutting() const { return cutting; }
  ParticleEffect* SmokeParticle() const { return smokeParticle; }

  Ref<CarriageData> carriage;  // designer-set

 private:
  bool cutting = false;  // the state last applied
  Ref<ParticleEffect> smokeParticle;
};

// Turns the wheel models for show: while the truck moves, the spun models turn about their own
// x axis at `rotateSpeed` radians per second; every frame the front pivots steer by
// -DirectionAngle degrees about their own z axis (so a pivot's z is the steering axis).
// It also tells the sound player the truck's speed every frame (the distance `truckData`'s
// object went since the last frame, per second), which the engine's sound follows.
class WheelsController : public Component {
  HW_COMPONENT(WheelsController)
 public:
  void Reflect(Fields& fields) override;
  void Update() override;

  // designer-set, in the order the game's design lists them
  std::vector<Ref<GameObject>> frontWheelsJoints;  // steering pivots
  std::vector<Ref<GameObject>> rearWheelsJoints;   // rear models, spun
  std::vector<Ref<GameObject>> frontWheelsChilds;  // front models under the pivots, spun
  float angle = 0.0f;                              // not read
  Ref<TruckData> truckData;
  float rotateSpeed = 1.0f;

 private:
  glm::vec3 lastPosition_{0.0f};
  bool measured_ = false;
};

// Wheel dust and tyre trails, beside the wheels' trigger volume. When created, every particle
// effect on its object and below stops emitting; any collider entering the volume (ground
// volumes) switches them all on, any leaving switches them all off (so one of two leaving
// stops the dust). Every frame `trail`, when set, emits exactly while the truck's
// |DirectionAngle| is above kTrailAngle degrees. Without a particle effect it logs one line
// when created and raises no dust.
class WheelsParticles : public Component {
  HW_COMPONENT(WheelsParticles)
 public:
  static constexpr float kTrailAngle = 20.0f;

  void Reflect(Fields& fields) override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Update() override;

  const std::vector<Ref<ParticleEffect>>& Emissions() const { return emissions; }

  // designer-set
  Ref<TruckData> truckData;
  Ref<TrailRenderer> trail;  // optional

 private:
  void SetEmission(bool on);

  std::vector<Ref<ParticleEffect>> emissions;
};

}  // namespace hw
