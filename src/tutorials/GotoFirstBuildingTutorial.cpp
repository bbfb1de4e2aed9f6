/*
 * Takes the player from an empty truck to a wood delivery at a construction site. Start caches the
 * site and the tree tutorial, CanRun refuses without them, and the sequence gathers wood if there
 * is none, plays the camera shot and points until WoodToDeliver turns false.
 */
#include "tutorials/GotoFirstBuildingTutorial.h"

#include "buildings/BuildingMaterial.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Scene.h"

namespace hw {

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
  // Any wood on board skips the nested run, even a single piece.
  if (!truck || !truck->HasMaterial(MaterialTypes::kWood))
    co_await RunNested(mineTreesTutorial.get());
  GameObject* point = SitePoint();
  if (VirtualCamera* camera = VCam.get()) {
    camera->SetFollow(point);
    camera->SetLookAt(point);
    camera->gameObject().SetActive(true);
  }
  ShowArrow();
  // Only the arrow is placed for the shot; this sequence first lays the guide line through PointAt
  // in the loop below.
  if (point) ArrowOnTarget(point->transform().Position());
  if (VCam) {
    co_await Seconds{kShowSeconds};
    // The camera is fetched from VCam again because the pointer taken before the wait may be stale
    // after it.
    if (VirtualCamera* camera = VCam.get()) camera->gameObject().SetActive(false);
    co_await Seconds{kReturnSeconds};
  }
  while (WoodToDeliver()) {
    PointAt(SitePoint());
    co_await endOfFrame;
  }
  HidePointer();
}

}  // namespace hw
