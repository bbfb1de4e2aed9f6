/*
 * Runs the tutorials that reveal a building and wait until it is unlocked. Start fills the
 * references, CanRun checks them, and the TutorialProcess coroutine reads the lock and the wood
 * afresh on every pass. The flow lives in the base class; the subclasses supply the building
 * through FindHouse and House.
 */
#include "tutorials/UnlockBuildingTutorial.h"

#include "buildings/BuildingMaterial.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_COMPONENT(UnlockCarpentryFactoryTutorial)
HW_DEFINE_COMPONENT(UnlockBrickFactoryTutorial)
HW_DEFINE_COMPONENT(UnlockUpgradeBuildingTutorial)

void UnlockBuildingTutorial::Reflect(Fields& fields) {
  TutorialBase::Reflect(fields);
  fields("showAnimationClip", showAnimationClip);
}

void UnlockBuildingTutorial::Start() {
  TutorialBase::Start();
  mineTreesTutorial = scene().FindObjectOfType<MineTreesTutorial>();
  FindHouse();
}

bool UnlockBuildingTutorial::CanRun() const {
  return TutorialBase::CanRun() && HousePoint() && mineTreesTutorial &&
         mineTreesTutorial->Runnable();
}

bool UnlockBuildingTutorial::Unlocked() const {
  const TaskableBuilding* house = House();
  return house && house->IsUnlocked();
}

// Null for a missing building and for a missing point alike, so one test in CanRun covers both.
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
  while (!Unlocked()) {
    // If the nested run returns with no wood on board, the pointing loop below is skipped and the
    // outer loop comes back here.
    if (!hasWood()) co_await RunNested(mineTreesTutorial.get());
    if (TaskableBuilding* house = House()) house->SetIsActive(true);
    const float clip = showAnimationClip ? showAnimationClip->Length() : 0.0f;
    // A clip of 2 s gives a wait of 0.9 * 2 = 1.8 s.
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

}  // namespace hw
