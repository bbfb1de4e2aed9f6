#pragma once
#include "fields/BuildingMaterialSourceSkin.h"

namespace hw {

// A rock's skin: the base behaviour; the rock shaker shakes and shrinks it while it is cut.
// While cut down a rock shows nothing.
class RockSkin : public BuildingMaterialSourceSkin {};

class RockSkin1 : public RockSkin {
  HW_COMPONENT(RockSkin1)
 protected:
  float speedDropCoef() const override { return 4.0f; }
};

}  // namespace hw
