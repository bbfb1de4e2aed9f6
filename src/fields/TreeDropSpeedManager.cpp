/*
 * Sets a falling tree's animation speed from the truck's blade power, once, in Start; later
 * changes of power do not reach this tree through here.
 */
#include "fields/TreeDropSpeedManager.h"

#include "core/GameResourceManager.h"
#include "platform/content/Reflect.h"
#include "truck/TruckSpecs.h"

namespace hw {

HW_DEFINE_COMPONENT(TreeDropSpeedManager)

void TreeDropSpeedManager::Reflect(Fields& fields) {
  fields("cutAnimator", cutAnimator);
}

void TreeDropSpeedManager::Start() {
  Animator* animator = cutAnimator;
  const GameResourceManager* manager = GameResourceManager::Instance();
  if (!animator || !manager || !manager->truckSpecs) return;
  static constexpr float kSpeeds[] = {1.0f, 1.5f, 2.0f};
  const int power = manager->truckSpecs->value().bladesPower;
  // The range test guards the table index, so its limit must follow the length of kSpeeds.
  if (power >= 0 && power < 3) animator->SetFloat(kDropSpeed, kSpeeds[power]);
}

}  // namespace hw
