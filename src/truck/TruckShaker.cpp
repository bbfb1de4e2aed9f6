/*
 * Bobs the model by working out each frame's height from the rest position Awake captured, not
 * from the current position, so no drift builds up.
 */
#include "truck/TruckShaker.h"

#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"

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
  if (const GameObject* holder = truckSkinHolder) startingUp = holder->transform().LocalPosition();
}

void TruckShaker::Update() {
  GameObject* holder = truckSkinHolder;
  if (!holder) return;
  // With amount 0.1 and speed 2 the model swings between 0.1 below and 0.1 above rest about every
  // 3.14 seconds.
  const float lift = std::sin(game().Time() * speed) * amount;
  holder->transform().SetLocalPosition(startingUp + glm::vec3(0.0f, lift, 0.0f));
}

}  // namespace hw
