/*
 * Sends the player back and forth between gathering raw material and unloading it at a factory
 * until the factory's stock meets a goal. The shared sequence drives the loop, while the concrete
 * classes supply the objects in Start and the stock test in GoalMet. Nested runs skip the other
 * tutorial's own checks, so CanRun asks both of them beforehand.
 */
#include "tutorials/LoadFactoryTutorial.h"

#include "buildings/BuildingMaterial.h"
#include "platform/engine/Scene.h"
#include "tutorials/MineRocksTutorial.h"

namespace hw {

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

Sequence LoadFactoryTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  if (!HouseUnlocked()) co_await RunNested(unlockTutorial.get());
  ShowArrow();
  for (;;) {
    // The goal is not tested in this loop: a truck that unloads from 20 pieces to 12 starts
    // another mining run, and the goal is looked at once 20 are on board or a run ends at once.
    while (RawOnBoard() < kRawNeeded) {
      co_await RunNested(miningTutorial.get());
      // The nested run ends by hiding the pointer, so the arrow must be switched on again.
      ShowArrow();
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

bool LoadCarpentryFactoryTutorial::GoalMet(const FactoryBuilding& f) const {
  // Each count must pass by itself: 10 logs with 10 planks meet the goal, 15 with 9 do not.
  return f.LoadedMaterialsCount() > kFilled && f.ProducedMaterialsCount() > kFilled;
}

void LoadBrickFactoryTutorial::Start() {
  LoadFactoryTutorial::Start();
  house = scene().FindObjectOfType<BrickFactoryBuilding>(true);
  factory = scene().FindObjectOfType<BrickFactory>(true);
  miningTutorial = scene().FindObjectOfType<MineRocksTutorial>();
  unlockTutorial = scene().FindObjectOfType<UnlockBrickFactoryTutorial>();
}

bool LoadBrickFactoryTutorial::GoalMet(const FactoryBuilding& f) const {
  // Only the sum matters: 12 stones with 8 bricks meet the goal just as 20 stones alone do.
  return f.LoadedMaterialsCount() + f.ProducedMaterialsCount() >= kFilled;
}

}  // namespace hw
