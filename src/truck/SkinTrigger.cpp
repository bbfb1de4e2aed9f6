/*
 * Turns trigger reports into truck events. The three handlers differ only in the event they hand
 * to Report, which raises it once the collider has been resolved to a truck.
 */
#include "truck/SkinTrigger.h"

#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(SkinTrigger)
HW_DEFINE_COMPONENT(TreeSkinTrigger)
HW_DEFINE_COMPONENT(RockSkinTrigger)

bool SkinTrigger::GetCarriageData(Collider& collider, CarriageData*& carriage) {
  // Cleared first, so the caller gets null with every false.
  carriage = nullptr;
  // The tag is tested before the cache, so other colliders are never looked up.
  if (!collider.gameObject().CompareTag(kBladeTag)) return false;
  carriage = carriages.Find(collider);
  return carriage != nullptr;
}

void SkinTrigger::SetActive(bool active) {
  gameObject().SetActive(active);
}

void SkinTrigger::Report(Collider& other, Event<CarriageData&>& event) {
  CarriageData* carriage = nullptr;
  if (GetCarriageData(other, carriage) && !event.Empty()) event.Invoke(*carriage);
}

void SkinTrigger::OnTriggerEnter(Collider& other) {
  Report(other, OnCarriageEnter);
}
void SkinTrigger::OnTriggerStay(Collider& other) {
  Report(other, OnCarriageStay);
}
void SkinTrigger::OnTriggerExit(Collider& other) {
  Report(other, OnCarriageExit);
}

}  // namespace hw
