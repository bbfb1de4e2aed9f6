/*
 * Leads the player to one upgrade purchase with a coroutine that re-reads the game on each pass
 * and moves the arrows to match. Start looks up the scene objects, and CanRun holds the tutorial
 * back unless those the loop depends on were found. TutorialProcess then compares the wood on the
 * truck with the price, checks whether the panel is up, and ends when the watched level moves. The
 * subclasses supply that level, the price and the panel point, while the loop itself is shared.
 */
#include "tutorials/UpgradeTutorial.h"

#include "core/BuildingMaterial.h"
#include "core/Events.h"
#include "core/Panels.h"
#include "core/TruckSpecs.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenPoint.h"

namespace hw {

HW_DEFINE_COMPONENT(UpgradePowerTutorial)
HW_DEFINE_COMPONENT(UpgradeCapacityTutorial)
HW_DEFINE_COMPONENT(UpgradeTrailersTutorial)

void UpgradeTutorial::Reflect(Fields& fields) {
  TutorialBase::Reflect(fields);
  fields("uiArrowTransform", uiArrowTransform);
}

void UpgradeTutorial::Start() {
  TutorialBase::Start();
  // Passing true extends the search to inactive objects; the two nested tutorials are looked up
  // without it.
  upgradeBuilding = scene().FindObjectOfType<UpgradeBuilding>(true);
  mineTreesTutorial = scene().FindObjectOfType<MineTreesTutorial>();
  unlockUpgradeBuildingTutorial = scene().FindObjectOfType<UnlockUpgradeBuildingTutorial>();
  upgradePanel = scene().FindObjectOfType<UpgradeBuildingPanel>(true);
  arrowUIAnimator =
      uiArrowTransform ? uiArrowTransform->gameObject().GetComponent<Animator>() : nullptr;
  places.Find(scene());
}

// Read from the panel on every call, so the loop follows a price that changes while it runs.
int UpgradeTutorial::WoodNeeded() const {
  return upgradePanel ? Price(*upgradePanel) : FixedWoodNeeded();
}

bool UpgradeTutorial::CanRun() const {
  return TutorialBase::CanRun() && upgradeBuilding && upgradeBuilding->tutorialArrowPos &&
         upgradePanel && ScreenPoint() && ScreenArrow() && arrowUIAnimator && mineTreesTutorial &&
         mineTreesTutorial->Runnable() && unlockUpgradeBuildingTutorial &&
         unlockUpgradeBuildingTutorial->Runnable();
}

bool UpgradeTutorial::PanelShown() {
  // Without an events manager the panel counts as hidden, which sends the loop to the 3D arrow.
  const GameEventsManager* events = GameEventsManager::Instance();
  return events && events->upgradeBuildingPanelEvent && UpgradeBuildingPanelEvent::IsActive();
}

int UpgradeTutorial::Wood() const {
  const CarriageData* truck = carriage();
  // No truck counts as no wood.
  return truck ? truck->MaterialStackCount(MaterialTypes::kWood) : 0;
}

RectTransform* UpgradeTutorial::ScreenArrow() const {
  return uiArrowTransform ? uiArrowTransform->gameObject().GetComponent<RectTransform>() : nullptr;
}

RectTransform* UpgradeTutorial::ScreenPoint() const {
  const GameObject* point = upgradePanel ? PanelPoint(*upgradePanel) : nullptr;
  return point ? point->GetComponent<RectTransform>() : nullptr;
}

void UpgradeTutorial::PointOnPanel() {
  HideArrow();
  RectTransform* arrow = ScreenArrow();
  if (!arrow) return;
  // PointOnPanel repeats on each pass while the panel is up, so an arrow already active is left
  // alone.
  if (!arrow->gameObject().ActiveSelf()) arrow->gameObject().SetActive(true);
  if (Animator* animator = arrowUIAnimator.get()) animator->SetBool("TopDown", true);
  if (const RectTransform* point = ScreenPoint()) PlaceOver(*arrow, *point);
  uiArrowTransform->SetUp({0.0f, 1.0f, 0.0f});
}

void UpgradeTutorial::HideScreenArrow() {
  if (uiArrowTransform && uiArrowTransform->gameObject().ActiveSelf())
    uiArrowTransform->gameObject().SetActive(false);
}

Sequence UpgradeTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  if (!StationUnlocked()) co_await RunNested(unlockUpgradeBuildingTutorial.get());
  // Taken after the nested unlock, so a level gained during it does not end this tutorial.
  const int startLevel = Level();
  for (;;) {
    const int level = Level();
    // An upgrade already at its maximum, such as level 2 of 2, leaves on the first pass before any
    // arrow is moved.
    if (level >= MaxLevel() || level != startLevel) break;
    const bool enoughWood = Wood() >= WoodNeeded();
    const CarriageData* truck = carriage();
    const bool full = truck && !truck->HasSpace();
    // Filled in by Nearest and used only when one of the two calls succeeds. `full` implies a
    // truck, so dereferencing it there needs no further check.
    glm::vec3 room;
    if (PanelShown() && enoughWood) {
      PointOnPanel();
    } else {
      ShowArrow();
      HideScreenArrow();
      // room for the wood first: where the rest is taken, else (nobody wants it) anywhere
      if (!enoughWood && full &&
          (places.Nearest(*truck, room, MaterialTypes::kWood) || places.Nearest(*truck, room)))
        PointAtPosition(room);
      else
        PointAt(upgradeBuilding ? upgradeBuilding->tutorialArrowPos.get() : nullptr);
    }
    // A full truck skips the mining, as it has no space for more wood: with 12 of 20 wood and no
    // space, the player is sent to unload instead.
    if (!enoughWood && !full) {
      co_await RunNested(mineTreesTutorial.get());
      ShowArrow();
    }
    // Passes that run nothing nested suspend here; without this wait they would loop forever
    // inside one frame.
    co_await endOfFrame;
  }
  HidePointer();
  HideScreenArrow();
}

int UpgradePowerTutorial::Level() const {
  return TruckSpecs::BladesPower();
}
int UpgradePowerTutorial::MaxLevel() const {
  return TruckSpecs::MaxBladesPower();
}
int UpgradeCapacityTutorial::Level() const {
  return TruckSpecs::TrailersCapacity();
}
int UpgradeCapacityTutorial::MaxLevel() const {
  return TruckSpecs::MaxTrailersCapacity();
}
int UpgradeTrailersTutorial::Level() const {
  return TruckSpecs::TrailersCount();
}
int UpgradeTrailersTutorial::MaxLevel() const {
  return TruckSpecs::MaxTrailersCount();
}

}  // namespace hw
