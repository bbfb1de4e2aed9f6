/*
 * Turns the trigger volume's reports into the canGrow flag and calls on the truck. Awake binds one
 * handler each to enter, stay and exit; each handler first asks Remember for the truck, and a null
 * answer drops the report before the flag or the truck is touched.
 */
#include "fields/ResourcesAreaData.h"

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace hw {

HW_DEFINE_COMPONENT(ResourcesAreaData)
HW_DEFINE_COMPONENT(JungleData)
HW_DEFINE_COMPONENT(RocksAreaData)
HW_DEFINE_COMPONENT(JungleGenerator)
HW_DEFINE_COMPONENT(RocksGenerator)

void ResourcesAreaData::Reflect(Fields& fields) {
  fields("boundingTrigger", boundingTrigger);
  fields("tutorialArrowPos", tutorialArrowPos);
  fields("carriage", carriage);
  // The content key starts with a capital, unlike the member, so renaming either must leave the
  // key alone.
  fields("CanGrow", canGrow);
  fields("choosedForTutorial", choosedForTutorial);
}

void ResourcesAreaData::Awake() {
  BoundingTrigger* trigger = boundingTrigger;
  // Without a trigger no report arrives, so canGrow keeps its starting value.
  if (!trigger) return;
  trigger->OnCarriageEnter += Bind(this, &ResourcesAreaData::OnEnter);
  trigger->OnCarriageStay += Bind(this, &ResourcesAreaData::OnStay);
  trigger->OnCarriageExit += Bind(this, &ResourcesAreaData::OnExit);
}

CarriageData* ResourcesAreaData::Remember(Collider& other) {
  // A carriage already set, by content or by an earlier report, wins, and the collider is then not
  // examined.
  if (!carriage) carriage = other.gameObject().GetComponentInParent<CarriageData>();
  return carriage;
}

void ResourcesAreaData::OnEnter(Collider& other) {
  CarriageData* truck = Remember(other);
  if (!truck) return;
  canGrow = false;
  truck->OnJungleEnter();
}

void ResourcesAreaData::OnStay(Collider& other) {
  CarriageData* truck = Remember(other);
  if (!truck) return;
  canGrow = false;
  truck->OnJungleStay();
}

void ResourcesAreaData::OnExit(Collider& other) {
  CarriageData* truck = Remember(other);
  if (!truck) return;
  canGrow = true;
  truck->OnJungleExit();
}

}  // namespace hw
