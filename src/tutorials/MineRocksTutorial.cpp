/*
 * Points the player at a rock area until the truck carries enough stone; the area is found once in
 * Start, demanded by CanRun and aimed at anew each frame.
 */
#include "tutorials/MineRocksTutorial.h"

#include "buildings/BuildingMaterial.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_COMPONENT(MineRocksTutorial)

void MineRocksTutorial::Start() {
  TutorialBase::Start();
  rocksAreaData = scene().FindObjectOfType<RocksAreaData>();
}

bool MineRocksTutorial::CanRun() const {
  return TutorialBase::CanRun() && rocksAreaData && rocksAreaData->tutorialArrowPos;
}

bool MineRocksTutorial::GoalMet() const {
  const CarriageData* truck = carriage();
  if (!truck || !truck->HasMaterial(MaterialTypes::kStone)) return false;
  // With room left, 20 stones pass and 6 do not; without space, 6 pass as well. The test above
  // needs some stone first, so being full of other cargo does not end the run.
  return truck->MaterialStackCount(MaterialTypes::kStone) >= kEnoughStones || !truck->HasSpace();
}

Sequence MineRocksTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  ShowArrow();
  while (!GoalMet()) {
    PointAt(rocksAreaData ? rocksAreaData->tutorialArrowPos.get() : nullptr);
    co_await endOfFrame;
  }
  HidePointer();
}

}  // namespace hw
