#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/render/ParticleEffect.h"
#include "truck/CarriageData.h"

namespace hw {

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

}  // namespace hw
