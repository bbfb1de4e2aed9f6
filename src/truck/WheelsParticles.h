#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "truck/TruckData.h"

namespace hw {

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
