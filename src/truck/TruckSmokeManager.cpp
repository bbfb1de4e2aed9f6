/*
 * Compares the carriage's IsCutting with the stored cutting flag each frame and touches the
 * particle effect only when the two differ, so the multiplier is set once per change.
 */
#include "truck/TruckSmokeManager.h"

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(TruckSmokeManager)

void TruckSmokeManager::Reflect(Fields& fields) {
  fields("carriage", carriage);
  // The flag is a reflected field too: if it starts true while the truck is not cutting, the first
  // Update applies kIdleRate.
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
  if (!cutting && truck->IsCutting) {
    cutting = true;
    smoke->SetRateMultiplier(kCuttingRate);
  } else if (cutting && !truck->IsCutting) {
    cutting = false;
    smoke->SetRateMultiplier(kIdleRate);
  }
}

}  // namespace hw
