/*
 * Runs the tutorials that lead the player through the factories: unlock the building, fill it with
 * raw material, then carry its product to a building site. The stages build on one another: a
 * process that lacks what it needs runs an earlier tutorial nested inside itself and then carries
 * on. The base classes hold the coroutines and the checks, while the subclasses supply the scene
 * objects, the material kinds and the goals. References are gathered in Start, and CanRun turns
 * the tutorial down when a required one is missing.
 */
#include "tutorials/Factories.h"

#include "core/BuildingMaterial.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "tutorials/FirstSteps.h"

namespace hw {

HW_DEFINE_COMPONENT(UnlockCarpentryFactoryTutorial)
HW_DEFINE_COMPONENT(UnlockBrickFactoryTutorial)
HW_DEFINE_COMPONENT(UnlockUpgradeBuildingTutorial)

void UnlockBuildingTutorial::Reflect(Fields& fields) {
  TutorialBase::Reflect(fields);
  fields("showAnimationClip", showAnimationClip);
}

// FindHouse is the subclass's part: it fills the reference that House() is read through, so CanRun
// fails on a missing building or one without an arrow point.
void UnlockBuildingTutorial::Start() {
  TutorialBase::Start();
  mineTreesTutorial = scene().FindObjectOfType<MineTreesTutorial>();
  FindHouse();
}

// The tree tutorial has to be runnable as well, because the process falls back on it whenever the
// truck has no wood.
bool UnlockBuildingTutorial::CanRun() const {
  return TutorialBase::CanRun() && HousePoint() && mineTreesTutorial &&
         mineTreesTutorial->Runnable();
}

bool UnlockBuildingTutorial::Unlocked() const {
  const TaskableBuilding* house = House();
  return house && house->IsUnlocked();
}

GameObject* UnlockBuildingTutorial::HousePoint() const {
  const TaskableBuilding* house = House();
  return house ? house->tutorialArrowPos.get() : nullptr;
}

Sequence UnlockBuildingTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  auto hasWood = [this] {
    const CarriageData* truck = carriage();
    return truck && truck->HasMaterial(MaterialTypes::kWood);
  };
  // Unlocked already (paid before this ran): nothing to show, but the reveal is stored all the
  // same, so that a level where the building starts hidden shows it once this tutorial is done.
  if (Unlocked())
    if (TaskableBuilding* house = House()) house->SetIsActive(true);
  // One round is: get wood, reveal the building, wait for the reveal, point at the building. If
  // the wood runs out before the building is unlocked, the inner loop ends and the round starts
  // again with mining.
  while (!Unlocked()) {
    if (!hasWood()) co_await RunNested(mineTreesTutorial.get());
    if (TaskableBuilding* house = House()) house->SetIsActive(true);
    // Without a clip the length is 0, so the arrow follows with no reveal delay.
    const float clip = showAnimationClip ? showAnimationClip->Length() : 0.0f;
    co_await Seconds{kRevealShare * clip};
    ShowArrow();
    while (hasWood() && !Unlocked()) {
      PointAt(HousePoint());
      co_await endOfFrame;
    }
    HidePointer();
  }
}

void UnlockCarpentryFactoryTutorial::FindHouse() {
  carpentryBuilding = scene().FindObjectOfType<CarpentryBuilding>(true);
}

void UnlockBrickFactoryTutorial::FindHouse() {
  brickBuilding = scene().FindObjectOfType<BrickFactoryBuilding>(true);
}

void UnlockUpgradeBuildingTutorial::FindHouse() {
  upgradeBuilding = scene().FindObjectOfType<UpgradeBuilding>(true);
}

HW_DEFINE_COMPONENT(LoadCarpentryFactoryTutorial)
HW_DEFINE_COMPONENT(LoadBrickFactoryTutorial)

bool LoadFactoryTutorial::CanRun() const {
  return TutorialBase::CanRun() && house && house->tutorialArrowPos && factory && miningTutorial &&
         miningTutorial->Runnable() && unlockTutorial && unlockTutorial->Runnable();
}

int LoadFactoryTutorial::RawOnBoard() const {
  const CarriageData* truck = carriage();
  return truck ? truck->MaterialStackCount(RawKind()) : 0;
}

// Alternates between mining and the factory until GoalMet. The raw count is read again every
// frame, so unloading below kRawNeeded before the goal is met sends the player back to mining.
Sequence LoadFactoryTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  if (!HouseOpen()) co_await RunNested(unlockTutorial.get());
  ShowArrow();
  for (;;) {
    while (RawOnBoard() < kRawNeeded) {
      co_await RunNested(miningTutorial.get());
      ShowArrow();
      // The break leaves only the inner loop. The outer one then checks the goal and waits a frame
      // before mining is tried again, so a nested run that ends at once cannot spin without
      // yielding.
      if (NestedEndedAtOnce()) break;  // full with too few: the house for this frame
    }
    if (factory && GoalMet(*factory)) break;
    PointAt(house ? house->tutorialArrowPos.get() : nullptr);
    co_await endOfFrame;
  }
  HidePointer();
}

void LoadCarpentryFactoryTutorial::Start() {
  LoadFactoryTutorial::Start();
  house = scene().FindObjectOfType<CarpentryBuilding>(true);
  factory = scene().FindObjectOfType<CarpentryFactory>(true);
  miningTutorial = scene().FindObjectOfType<MineTreesTutorial>();
  unlockTutorial = scene().FindObjectOfType<UnlockCarpentryFactoryTutorial>();
}

// Both counts must be above kFilled, so a large raw stock alone does not finish the tutorial; some
// of it has to have become product.
bool LoadCarpentryFactoryTutorial::GoalMet(const FactoryBuilding& f) const {
  return f.LoadedMaterialsCount() > kFilled && f.ProducedMaterialsCount() > kFilled;
}

void LoadBrickFactoryTutorial::Start() {
  LoadFactoryTutorial::Start();
  house = scene().FindObjectOfType<BrickFactoryBuilding>(true);
  factory = scene().FindObjectOfType<BrickFactory>(true);
  miningTutorial = scene().FindObjectOfType<MineRocksTutorial>();
  unlockTutorial = scene().FindObjectOfType<UnlockBrickFactoryTutorial>();
}

// Here the two counts are added and reaching kFilled is enough, so raw material and finished
// product count alike.
bool LoadBrickFactoryTutorial::GoalMet(const FactoryBuilding& f) const {
  return f.LoadedMaterialsCount() + f.ProducedMaterialsCount() >= kFilled;
}

HW_DEFINE_COMPONENT(LoadWoodPlanksTutorial)
HW_DEFINE_COMPONENT(LoadBricksTutorial)

bool LoadProductTutorial::CanRun() const {
  return TutorialBase::CanRun() && house && house->tutorialArrowPos && factory &&
         factory->tutorialArrowPos && unlockTutorial && unlockTutorial->Runnable() &&
         fillTutorial && fillTutorial->Runnable() && building && building->tutorialArrowPos;
}

// Takes the first site that still needs the product, or null, which makes CanRun fail. The
// subclasses call it once in Start, so the choice stays the same even after that site has been
// supplied.
Building* LoadProductTutorial::FindSite() const {
  for (Building* site : scene().FindObjectsOfType<Building>())
    if (Needed(*site) > 0) return site;
  return nullptr;
}

void LoadProductTutorial::Start() {
  TutorialBase::Start();
  places.Find(scene());
}

int LoadProductTutorial::OnBoard() const {
  const CarriageData* truck = carriage();
  return truck ? truck->MaterialStackCount(ProductKind()) : 0;
}

bool LoadProductTutorial::ProductToDeliver() const {
  const CarriageData* truck = carriage();
  return building && Needed(*building) > 0 && truck && truck->HasMaterial(ProductKind());
}

// Goes through fixed phases: open the factory, fill it, wait for product, collect it, deliver it.
// A finished phase is not entered again.
Sequence LoadProductTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  // An unlocked house that is not active also counts as not open; the unlock tutorial activates it
  // even when it is already paid for.
  if (!(house && house->IsUnlocked() && house->IsActive())) {
    co_await RunNested(unlockTutorial.get());
    ShowArrow();
  }
  // Either count above kFilled ends the filling. The frame's wait keeps a nested run that ends at
  // once from looping without a yield.
  while (Loaded() <= kFilled && Produced() <= kFilled) {
    co_await RunNested(fillTutorial.get());
    ShowArrow();
    if (NestedEndedAtOnce()) co_await endOfFrame;
  }
  // Product already on the truck counts towards kToCollect. The wait also ends when the raw
  // material runs out or the site needs nothing more, as the target might then never be reached.
  while (Produced() + OnBoard() < kToCollect && Loaded() > 0 && building && Needed(*building) > 0)
    co_await endOfFrame;
  ShowArrow();
  for (;;) {
    const CarriageData* truck = carriage();
    if (!truck || Produced() < 1) break;
    glm::vec3 room;
    // With space left the pointer leads to the factory. A full truck without any product is led to
    // the nearest place in `places`; a full truck with product, or with no such place found, ends
    // the collecting.
    if (truck->HasSpace())
      PointAt(factory ? factory->tutorialArrowPos.get() : nullptr);
    else if (!truck->HasMaterial(ProductKind()) && places.Nearest(*truck, room))
      PointAtPosition(room);
    else
      break;
    co_await endOfFrame;
  }
  // Ends when the site needs no more or the truck has no product left, so it is skipped outright
  // if nothing was collected.
  while (ProductToDeliver()) {
    PointAt(building ? building->tutorialArrowPos.get() : nullptr);
    co_await endOfFrame;
  }
  HidePointer();
}

void LoadWoodPlanksTutorial::Start() {
  LoadProductTutorial::Start();
  house = scene().FindObjectOfType<CarpentryBuilding>(true);
  factory = scene().FindObjectOfType<CarpentryFactory>(true);
  unlockTutorial = scene().FindObjectOfType<UnlockCarpentryFactoryTutorial>();
  fillTutorial = scene().FindObjectOfType<LoadCarpentryFactoryTutorial>();
  building = FindSite();
}

void LoadBricksTutorial::Start() {
  LoadProductTutorial::Start();
  house = scene().FindObjectOfType<BrickFactoryBuilding>(true);
  factory = scene().FindObjectOfType<BrickFactory>(true);
  unlockTutorial = scene().FindObjectOfType<UnlockBrickFactoryTutorial>();
  fillTutorial = scene().FindObjectOfType<LoadBrickFactoryTutorial>();
  building = FindSite();
}

}  // namespace hw
