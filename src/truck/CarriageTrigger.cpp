#include "truck/CarriageTrigger.h"

namespace hw {

HW_DEFINE_COMPONENT(CarriageTrigger)
HW_DEFINE_COMPONENT(BuildingTrigger)

namespace {
void Report(CarriageCache& carriages, Collider& other, Event<CarriageData&>& event) {
  if (event.Empty()) return;
  if (CarriageData* carriage = carriages.Find(other)) event.Invoke(*carriage);
}
}  // namespace

bool CarriageTrigger::GetCarriageData(Collider& collider, CarriageData*& carriage) {
  carriage = carriages.Find(collider);
  return carriage != nullptr;
}

void CarriageTrigger::OnTriggerEnter(Collider& other) {
  Report(carriages, other, OnCarriageEnter);
}
void CarriageTrigger::OnTriggerStay(Collider& other) {
  Report(carriages, other, OnCarriageStay);
}
void CarriageTrigger::OnTriggerExit(Collider& other) {
  Report(carriages, other, OnCarriageExit);
}

void BuildingTrigger::OnTriggerEnter(Collider& other) {
  Report(carriages, other, OnCarriageEnter);
}
void BuildingTrigger::OnTriggerExit(Collider& other) {
  Report(carriages, other, OnCarriageExit);
}

}  // namespace hw
