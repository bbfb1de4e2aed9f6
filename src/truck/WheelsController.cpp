/*
 * Poses the wheel models from two values that TruckMovement writes into truckData: IsMoving gates
 * the spin and DirectionAngle sets the steering. Spin adds to the current rotation, while steering
 * replaces it.
 */
#include "truck/WheelsController.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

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
  if (truckData->IsMoving) {
    // Rotate is given degrees: 1 radian per second over a 0.02 s frame is about 1.15 degrees.
    const float degrees = glm::degrees(rotateSpeed * game().DeltaTime());
    for (const auto* list : {&frontWheelsChilds, &rearWheelsJoints})
      for (GameObject* wheel : *list)
        if (wheel) wheel->transform().Rotate({1, 0, 0}, degrees, Space::Self);
  }
  // Built from the angle alone, so repeated frames do not add up; it overwrites any local rotation
  // the pivot was designed with.
  const glm::quat steer =
      glm::angleAxis(glm::radians(-truckData->DirectionAngle), glm::vec3(0, 0, 1));
  for (GameObject* pivot : frontWheelsJoints)
    if (pivot) pivot->transform().SetLocalRotation(steer);
}

}  // namespace hw
