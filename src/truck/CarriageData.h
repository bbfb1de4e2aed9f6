#pragma once
#include "truck/TruckData.h"

namespace hw {

// The player's truck: the type every trigger volume and building reports and talks to.
class CarriageData : public TruckData {
  HW_COMPONENT(CarriageData)
};

}  // namespace hw
