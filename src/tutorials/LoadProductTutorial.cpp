/*
 * Guides one delivery of a factory's product to a construction site. Each concrete Start finds the
 * objects and picks the site through its own Needed, and CanRun refuses when no site came out. The
 * sequence then passes through its stages in one direction, each ending on live counts from the
 * factory, the truck or the site. A finished stage is not entered again, so a truck that empties
 * at the site is not sent back for more.
 */
#include "tutorials/LoadProductTutorial.h"

#include "buildings/BuildingMaterial.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_COMPONENT(LoadWoodPlanksTutorial)
HW_DEFINE_COMPONENT(LoadBricksTutorial)

bool LoadProductTutorial::CanRun() const {
  return TutorialBase::CanRun() && house && house->tutorialArrowPos && factory &&
         factory->tutorialArrowPos && unlockTutorial && unlockTutorial->Runnable() &&
         fillTutorial && fillTutorial->Runnable() && building && building->tutorialArrowPos;
}

Building* LoadProductTutorial::FindSite() const {
  for (Building* site : scene().FindObjectsOfType<Building>())
    if (Needed(*site) > 0) return site;
  return nullptr;
}

bool LoadProductTutorial::ProductToDeliver() const {
  const CarriageData* truck = carriage();
  return building && Needed(*building) > 0 && truck && truck->HasMaterial(ProductKind());
}

Sequence LoadProductTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  if (!(house && house->IsUnlocked())) {
    co_await RunNested(unlockTutorial.get());
    ShowArrow();
  }
  // One count above 9 is enough to go on: 10 in and 0 out ends the loop, 9 and 9 repeats it. The
  // products may therefore still be unmade, which the wait after this loop covers.
  while (Loaded() <= kFilled && Produced() <= kFilled) {
    co_await RunNested(fillTutorial.get());
    ShowArrow();
    // Without this wait, a fill run that ends at once would be restarted within the same frame
    // with the counts unchanged, and the loop would never yield.
    if (NestedEndedAtOnce()) co_await endOfFrame;
  }
  while (Produced() < kToCollect) co_await endOfFrame;
  // When the house was unlocked and the factory stocked from the start, no earlier step has shown
  // the arrow.
  ShowArrow();
  for (;;) {
    const CarriageData* truck = carriage();
    // An empty factory ends collecting even with room left on the truck; a missing factory counts
    // as 0 products and ends it too.
    if (!truck || !truck->HasSpace() || Produced() < 1) break;
    PointAt(factory ? factory->tutorialArrowPos.get() : nullptr);
    co_await endOfFrame;
  }
  while (ProductToDeliver()) {
    PointAt(building ? building->tutorialArrowPos.get() : nullptr);
    co_await endOfFrame;
  }
  HidePointer();
}

void LoadWoodPlanksTutorial::Start() {
  TutorialBase::Start();
  house = scene().FindObjectOfType<CarpentryBuilding>(true);
  factory = scene().FindObjectOfType<CarpentryFactory>(true);
  unlockTutorial = scene().FindObjectOfType<UnlockCarpentryFactoryTutorial>();
  fillTutorial = scene().FindObjectOfType<LoadCarpentryFactoryTutorial>();
  building = FindSite();
}

void LoadBricksTutorial::Start() {
  TutorialBase::Start();
  house = scene().FindObjectOfType<BrickFactoryBuilding>(true);
  factory = scene().FindObjectOfType<BrickFactory>(true);
  unlockTutorial = scene().FindObjectOfType<UnlockBrickFactoryTutorial>();
  fillTutorial = scene().FindObjectOfType<LoadBrickFactoryTutorial>();
  building = FindSite();
}

}  // namespace hw
