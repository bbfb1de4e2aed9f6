/*
 * Turns the truck's state into motion, smoke, dust and engine sound, with each component polling
 * in its own Update and writing nothing back to the truck. The bob runs on game time alone, while
 * the others read IsCutting, IsMoving or DirectionAngle from the truck they are given. Smoke is
 * touched only when the cutting state changes; the bob, the steering and the trail are set afresh
 * every frame. An unset reference makes an Update return early.
 */
#include "truck/Effects.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/Feedback.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(TruckShaker)

void TruckShaker::Reflect(Fields& fields) {
  fields("truckSkinHolder", truckSkinHolder);
  fields("amount", amount);
  fields("speed", speed);
  fields("startingUp", startingUp);
  fields("isShaking", isShaking);
}

void TruckShaker::Awake() {
  // Replaces a loaded startingUp whenever a holder is set. Update adds the lift to this fixed
  // point, not to the current position, so the bob cannot drift.
  if (const GameObject* holder = truckSkinHolder) startingUp = holder->transform().LocalPosition();
}

void TruckShaker::Update() {
  GameObject* holder = truckSkinHolder;
  if (!holder) return;
  const float lift = std::sin(game().Time() * speed) * amount;
  holder->transform().SetLocalPosition(startingUp + glm::vec3(0.0f, lift, 0.0f));
}

HW_DEFINE_COMPONENT(TruckSmokeManager)

void TruckSmokeManager::Reflect(Fields& fields) {
  fields("carriage", carriage);
  fields("cutting", cutting);
}

void TruckSmokeManager::Start() {
  smokeParticle = gameObject().GetComponent<ParticleEffect>();
  if (!smokeParticle)
    game().GetLog().Line(gameObject().Path() +
                         ": TruckSmokeManager: no particle effect on this object; no smoke");
}

void TruckSmokeManager::Update() {
  ParticleEffect* smoke = smokeParticle;
  const CarriageData* truck = carriage;
  if (!smoke || !truck) return;
  // The flag holds the state last applied, so the multiplier is written once per change and stays
  // untouched before the first cut.
  if (!cutting && truck->IsCutting) {
    cutting = true;
    smoke->SetRateMultiplier(kCuttingRate);
  } else if (cutting && !truck->IsCutting) {
    cutting = false;
    smoke->SetRateMultiplier(kIdleRate);
  }
}

HW_DEFINE_COMPONENT(WheelsController)

void WheelsController::Reflect(Fields& fields) {
  fields("frontWheelsJoints", frontWheelsJoints);
  fields("rearWheelsJoints", rearWheelsJoints);
  fields("frontWheelsChilds", frontWheelsChilds);
  fields("angle", angle);
  fields("truckData", truckData);
  fields("rotateSpeed", rotateSpeed);
}

void WheelsController::Update() {
  if (!truckData) return;
  const glm::vec3 at = truckData->transform().Position();
  const float dt = game().DeltaTime();
  // The first frame has no earlier position; without measured_ the distance from the origin would
  // count as speed. A zero dt is skipped because it is the divisor. Moving 0.2 in 0.02 s reports
  // 10.
  if (measured_ && dt > 0) AudioPlayer::SetEngineSpeed(glm::length(at - lastPosition_) / dt);
  lastPosition_ = at;
  measured_ = true;
  if (truckData->IsMoving) {
    const float degrees = glm::degrees(rotateSpeed * game().DeltaTime());
    // The front pivots are left out because the steering below overwrites their whole rotation;
    // the models under them carry the spin instead.
    for (const auto* list : {&frontWheelsChilds, &rearWheelsJoints})
      for (GameObject* wheel : *list)
        if (wheel) wheel->transform().Rotate({1, 0, 0}, degrees, Space::Self);
  }
  const glm::quat steer =
      glm::angleAxis(glm::radians(-truckData->DirectionAngle), glm::vec3(0, 0, 1));
  for (GameObject* pivot : frontWheelsJoints)
    if (pivot) pivot->transform().SetLocalRotation(steer);
}

HW_DEFINE_COMPONENT(WheelsParticles)

void WheelsParticles::Reflect(Fields& fields) {
  fields("truckData", truckData);
  fields("trail", trail);
}

void WheelsParticles::Awake() {
  emissions.clear();
  for (ParticleEffect* effect : gameObject().GetComponentsInChildren<ParticleEffect>(true)) {
    effect->SetEmissionEnabled(false);
    emissions.push_back(effect);
  }
  if (emissions.empty())
    game().GetLog().Line(gameObject().Path() +
                         ": WheelsParticles: no particle effect on this object or below; no dust");
}

void WheelsParticles::SetEmission(bool on) {
  for (const Ref<ParticleEffect>& effect : emissions)
    if (ParticleEffect* e = effect) e->SetEmissionEnabled(on);
}

void WheelsParticles::OnTriggerEnter(Collider& other) {
  (void)other;
  SetEmission(true);
}

void WheelsParticles::OnTriggerExit(Collider& other) {
  (void)other;
  SetEmission(false);
}

void WheelsParticles::Update() {
  TrailRenderer* ribbon = trail;
  const TruckData* truck = truckData;
  if (!ribbon || !truck) return;
  // Strictly above the limit, on either side: -25 emits, 20 does not.
  ribbon->SetEmitting(std::fabs(truck->DirectionAngle) > kTrailAngle);
}

}  // namespace hw
