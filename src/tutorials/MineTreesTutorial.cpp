/*
 * Points the player at a marked jungle area until the truck has no space left and carries wood;
 * Start chooses the area, CanRun demands it and the sequence polls GoalMet each frame.
 */
#include "tutorials/MineTreesTutorial.h"

#include "buildings/BuildingMaterial.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_COMPONENT(MineTreesTutorial)

void MineTreesTutorial::Start() {
  TutorialBase::Start();
  // Cleared first, so that the null test after the search means this search found no marked
  // jungle.
  jungleData = nullptr;
  for (JungleData* jungle : scene().FindObjectsOfType<JungleData>()) {
    if (jungle->choosedForTutorial) {
      jungleData = jungle;
      break;
    }
  }
  if (!jungleData) game().GetLog().Line(kJungleNull);
  if (!carriage()) game().GetLog().Line(kCarriageNull);
}

bool MineTreesTutorial::CanRun() const {
  return TutorialBase::CanRun() && jungleData && jungleData->tutorialArrowPos;
}

bool MineTreesTutorial::GoalMet() const {
  const CarriageData* truck = carriage();
  // No amount is tested: one piece of wood among other cargo passes once space runs out, while 30
  // pieces with room left do not.
  return truck && truck->HasMaterial(MaterialTypes::kWood) && !truck->HasSpace();
}

Sequence MineTreesTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  ShowArrow();
  while (!GoalMet()) {
    PointAt(jungleData ? jungleData->tutorialArrowPos.get() : nullptr);
    co_await endOfFrame;
  }
  HidePointer();
}

}  // namespace hw
