/*
 * Turns raw collider callbacks into reports about the truck. Both trigger classes use the same
 * helpers: CarriageCache names the truck, CarriageInside decides whether an enter or exit counts,
 * and Report invokes the event. Stay reports bypass CarriageInside, as they need no pairing.
 */
#include "truck/CarriageTrigger.h"

#include <algorithm>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_COMPONENT(CarriageTrigger)
HW_DEFINE_COMPONENT(BuildingTrigger)

namespace {
void Report(CarriageCache& carriages, Collider& other, Event<CarriageData&>& event) {
  // Tested first so that a volume without subscribers does no lookup here.
  if (event.Empty()) return;
  if (CarriageData* carriage = carriages.Find(other)) event.Invoke(*carriage);
}

void Enter(CarriageCache& carriages, detail::CarriageInside& inside, Collider& other,
           Event<CarriageData&>& event) {
  // Find comes first so that a collider without a truck never gets into the list. The collider is
  // recorded even when the event has no subscribers.
  if (!carriages.Find(other) || !inside.Add(other)) return;
  Report(carriages, other, event);
}

void Exit(CarriageCache& carriages, detail::CarriageInside& inside, Collider& other,
          Event<CarriageData&>& event) {
  if (inside.Remove(other)) Report(carriages, other, event);
}
}  // namespace

namespace detail {

bool CarriageInside::Add(Collider& collider) {
  inside_.erase(
      std::remove_if(inside_.begin(), inside_.end(), [](const Ref<Collider>& c) { return !c; }),
      inside_.end());
  for (const Ref<Collider>& c : inside_)
    if (c.get() == &collider) return false;
  inside_.push_back(&collider);
  return true;
}

bool CarriageInside::Remove(Collider& collider) {
  for (auto it = inside_.begin(); it != inside_.end(); ++it)
    if (it->get() == &collider) {
      inside_.erase(it);
      return true;
    }
  return false;
}

void CarriageInside::Leave(Component& volume, CarriageCache& carriages,
                           Event<CarriageData&>& exit) {
  std::vector<Ref<Collider>> left;
  // The list is emptied before anyone is told: with two colliders inside, Count is already 0 at
  // the first exit, and a subscriber that switches the volume off again causes no second report.
  // It also comes before the scene test, so a teardown clears the list too.
  left.swap(inside_);
  if (&volume.scene() != volume.game().ActiveScene()) return;  // torn down with its scene
  // A subscriber may destroy a collider still waiting in this list; its Ref is then empty and it
  // is skipped.
  for (const Ref<Collider>& c : left)
    if (Collider* collider = c) Report(carriages, *collider, exit);
}

}  // namespace detail

// On a miss carriage is set to null, not left as it was.
bool CarriageTrigger::GetCarriageData(Collider& collider, CarriageData*& carriage) {
  carriage = carriages.Find(collider);
  return carriage != nullptr;
}

void CarriageTrigger::OnTriggerEnter(Collider& other) {
  Enter(carriages, inside, other, OnCarriageEnter);
}
void CarriageTrigger::OnTriggerStay(Collider& other) {
  Report(carriages, other, OnCarriageStay);
}
void CarriageTrigger::OnTriggerExit(Collider& other) {
  Exit(carriages, inside, other, OnCarriageExit);
}
void CarriageTrigger::OnDisable() {
  inside.Leave(*this, carriages, OnCarriageExit);
}

void BuildingTrigger::OnTriggerEnter(Collider& other) {
  Enter(carriages, inside, other, OnCarriageEnter);
}
void BuildingTrigger::OnTriggerExit(Collider& other) {
  Exit(carriages, inside, other, OnCarriageExit);
}
void BuildingTrigger::OnDisable() {
  inside.Leave(*this, carriages, OnCarriageExit);
}

}  // namespace hw
