/*
 * Runs two independent effects: trigger events switch the dust, and Update switches the trail from
 * the steering angle. Awake gathers the particle effects once, so effects added below this object
 * later are not controlled.
 */
#include "truck/WheelsParticles.h"

#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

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
  // Each reference is tested on every switch, so an effect that no longer resolves is skipped.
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
  // The absolute value treats left and right turns alike. An angle of exactly 20 leaves the trail
  // off, and TruckMovement caps the angle at 50.
  ribbon->SetEmitting(std::fabs(truck->DirectionAngle) > kTrailAngle);
}

}  // namespace hw
