/*
 * Turns a truck standing in a trigger into money, one cargo piece per frame. The trigger handlers
 * only keep a collider count and a flag; ShipUpdate, started once in Start, polls that flag and
 * does the taking and paying. Each paid piece then gets its own MoveMaterialAnimation, which runs
 * beside the loop and touches neither the flag nor Cash.
 */
#include "buildings/Ship.h"

#include "buildings/Yard.h"
#include "core/BuildingMaterial.h"
#include "core/Values.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw {

HW_DEFINE_COMPONENT(Ship)

void Ship::Reflect(Fields& fields) {
  fields("loadingTrigger", loadingTrigger);
}

void Ship::Start() {
  isLoading = false;
  if (BuildingTrigger* trigger = loadingTrigger) {
    trigger->OnCarriageEnter += Bind(this, &Ship::OnCarriageEnter);
    trigger->OnCarriageExit += Bind(this, &Ship::OnCarriageExit);
  }
  carriage = scene().FindObjectOfType<CarriageData>(true);
  StartSequence(ShipUpdate());
}

void Ship::OnCarriageEnter(CarriageData&) {
  zone.Enter();
  isLoading = true;
}

void Ship::OnCarriageExit(CarriageData&) {
  if (zone.Exit()) isLoading = false;
}

Sequence Ship::ShipUpdate() {
  const EndOfFrame endOfFrame;
  for (;;) {
    CarriageData* truck = carriage;
    if (isLoading && truck) {
      BuildingMaterial* piece = nullptr;
      if (truck->PopMaterial(piece)) {
        OnPaid.Invoke(ShipPayment{transform().Position(), kPrice, kFlightDuration});
        Cash::SetValue(Cash::Value() + kPrice);  // paid as it leaves the truck
        // Started, not awaited: the loop goes on to the next piece a frame later while this one is
        // still in the air. At 60 frames a second, a 0.5 s flight means about 30 pieces under way.
        StartSequence(MoveMaterialAnimation(piece, &gameObject()));
      } else {
        isLoading = false;
      }
    }
    co_await endOfFrame;
  }
}

Sequence Ship::MoveMaterialAnimation(Ref<BuildingMaterial> piece, Ref<GameObject> target) {
  if (!piece || !target) co_return;
  Transform& t = piece->transform();
  t.SetParent(nullptr, true);  // off the truck: its cargo may be re-laid under it
  const Transform& to = target->transform();
  ArcFlight flight(t.Position(), to.Position(), kFlightHeight, kFlightDuration);
  flight.Turning(t.Rotation(), to.Rotation());
  const EndOfFrame endOfFrame;
  for (;;) {
    BuildingMaterial* flying = piece;
    if (!flying) co_return;
    flight.Step(flying->transform(), game().DeltaTime());
    co_await endOfFrame;
    // Tested after the wait, so the pose of the last step stays for one frame before the piece is
    // removed.
    if (flight.Landed()) break;
  }
  if (BuildingMaterial* landed = piece) scene().Destroy(landed->gameObject());
}

}  // namespace hw
