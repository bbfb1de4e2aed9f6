#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "truck/TruckData.h"

namespace hw {

// Turns the wheel models for show: while the truck moves, the spun models turn about their own
// x axis at `rotateSpeed` radians per second; every frame the front pivots steer by
// -DirectionAngle degrees about their own z axis (so a pivot's z is the steering axis).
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
};

}  // namespace hw
