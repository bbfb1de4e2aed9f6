#pragma once
#include "truck/TruckBlade.h"

namespace hw {

// The blade for rocks, hidden at the start (its renderers off). Rock surroundings entering its
// volume bring it up, tree surroundings hide it; it spins at its one speed and ignores leaving.
class RocksBlade : public TruckBlade {
  HW_COMPONENT(RocksBlade)
 public:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void Rotate() override;
};

}  // namespace hw
