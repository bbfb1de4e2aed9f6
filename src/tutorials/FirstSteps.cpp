/*
 * Runs the three opening tutorials as coroutines that test their goal, aim the pointer and then
 * give the frame back. Start caches the scene objects that CanRun and the processes rely on, so it
 * has to come first. Both mining tutorials share one pointing routine, fed by the LoadPlaces and
 * FieldGuide searches. The delivery tutorial borrows the tree tutorial when no wood is on board,
 * plays its camera shot, then points at the site until nothing is left to deliver.
 */
#include "tutorials/FirstSteps.h"

#include "core/BuildingMaterial.h"
#include "core/Feedback.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"

namespace hw {

// A null field is accepted: the unloading places are still found, while the field guide stays
// empty and pointing ends at a null target.
void MiningTutorial::FindGuides(const ResourcesAreaData* field) {
  places.Find(scene());
  fieldGuide.Find(scene(), field);
}

void MiningTutorial::PointForPieces(const ResourcesAreaData* field, const char* kind) {
  const CarriageData* truck = carriage();
  if (!truck) return;
  glm::vec3 p;
  // When no place takes the load, this falls through and the player is still shown a field.
  if (!truck->HasSpace() && !truck->HasMaterial(kind) && places.Nearest(*truck, p)) {
    PointAtPosition(p);
    return;
  }
  if (const ResourcesAreaData* standing = fieldGuide.FieldWithStanding(field, *truck)) {
    // Cleared once a source stands again, so the toast can show the next time they are all down.
    steppingOut = false;
    PointAt(standing->tutorialArrowPos.get());
    return;
  }
  if (fieldGuide.StepOutPoint(*truck, p)) {
    // The flag limits the toast to the frame in which the arrow first goes outside; later frames
    // only move the arrow.
    if (!steppingOut) ToastManager::Show(GrowBackToast());
    steppingOut = true;
    PointAtPosition(p);
    return;
  }
  PointAt(field ? field->tutorialArrowPos.get() : nullptr);
}

HW_DEFINE_COMPONENT(MineTreesTutorial)

void MineTreesTutorial::Start() {
  TutorialBase::Start();
  jungleData = nullptr;
  for (JungleData* jungle : scene().FindObjectsOfType<JungleData>()) {
    if (jungle->choosedForTutorial) {
      jungleData = jungle;
      break;
    }
  }
  if (!jungleData) game().GetLog().Line(kJungleNull);
  if (!carriage()) game().GetLog().Line(kCarriageNull);
  FindGuides(jungleData.get());
}

bool MineTreesTutorial::CanRun() const {
  return TutorialBase::CanRun() && jungleData && jungleData->tutorialArrowPos;
}

// A truck full of stone alone does not count: the loop goes on, and PointForPieces sends the
// player to unload.
bool MineTreesTutorial::GoalMet() const {
  const CarriageData* truck = carriage();
  return truck && truck->HasMaterial(MaterialTypes::kWood) && !truck->HasSpace();
}

Sequence MineTreesTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  ShowArrow();
  // The goal is tested before the first wait, so a truck already full of wood ends the run in its
  // starting frame.
  while (!GoalMet()) {
    PointForPieces(jungleData.get(), MaterialTypes::kWood);
    co_await endOfFrame;
  }
  HidePointer();
}

HW_DEFINE_COMPONENT(MineRocksTutorial)

void MineRocksTutorial::Start() {
  TutorialBase::Start();
  rocksAreaData = scene().FindObjectOfType<RocksAreaData>();
  FindGuides(rocksAreaData.get());
}

bool MineRocksTutorial::CanRun() const {
  return TutorialBase::CanRun() && rocksAreaData && rocksAreaData->tutorialArrowPos;
}

bool MineRocksTutorial::GoalMet() const {
  const CarriageData* truck = carriage();
  if (!truck || !truck->HasMaterial(MaterialTypes::kStone)) return false;
  // With room left, 19 stones go on and 20 finish; a truck that fills up at 12 stones finishes
  // there.
  return truck->MaterialStackCount(MaterialTypes::kStone) >= kEnoughStones || !truck->HasSpace();
}

Sequence MineRocksTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  ShowArrow();
  while (!GoalMet()) {
    PointForPieces(rocksAreaData.get(), MaterialTypes::kStone);
    co_await endOfFrame;
  }
  HidePointer();
}

HW_DEFINE_COMPONENT(GotoFirstBuildingTutorial)

void GotoFirstBuildingTutorial::Reflect(Fields& fields) {
  TutorialBase::Reflect(fields);
  fields("VCam", VCam);
}

void GotoFirstBuildingTutorial::Start() {
  TutorialBase::Start();
  mineTreesTutorial = scene().FindObjectOfType<MineTreesTutorial>();
  building = scene().FindObjectOfType<Building>();
}

bool GotoFirstBuildingTutorial::CanRun() const {
  return TutorialBase::CanRun() && SitePoint() && mineTreesTutorial &&
         mineTreesTutorial->Runnable();
}

bool GotoFirstBuildingTutorial::WoodToDeliver() const {
  const CarriageData* truck = carriage();
  return truck && truck->HasMaterial(MaterialTypes::kWood) && building && !building->Completed() &&
         building->RemainedWoods() > 0;
}

Sequence GotoFirstBuildingTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  const CarriageData* truck = carriage();
  // A missing truck also takes this branch, and the nested run then lasts until a truck with a
  // full load is found.
  if (!truck || !truck->HasMaterial(MaterialTypes::kWood))
    co_await RunNested(mineTreesTutorial.get());
  GameObject* point = SitePoint();
  if (VirtualCamera* camera = VCam.get()) {
    // The targets are set before the camera is switched on, so the shot does not open on an old
    // one.
    camera->SetFollow(point);
    camera->SetLookAt(point);
    camera->gameObject().SetActive(true);
  }
  ShowArrow();
  if (point) ArrowOnTarget(point->transform().Position());
  if (VCam) {
    for (float shown = 0.0f; shown < kShowSeconds; shown += game().DeltaTime()) {
      // Camera and truck are fetched again each pass, since either may be gone after a wait.
      VirtualCamera* camera = VCam.get();
      const CarriageData* seen = carriage();
      if (camera && seen) camera->FramePoint(seen->transform().Position(), kShotPullBack);
      co_await endOfFrame;
    }
    if (VirtualCamera* camera = VCam.get()) camera->gameObject().SetActive(false);
    co_await Seconds{kReturnSeconds};
  }
  // If the site needs 3 logs and the truck brings 10, the loop ends after 3 with 7 still on board.
  while (WoodToDeliver()) {
    PointAt(SitePoint());
    co_await endOfFrame;
  }
  HidePointer();
}

}  // namespace hw
