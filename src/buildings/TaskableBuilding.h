#pragma once
#include <string>
#include <vector>

#include "buildings/Building.h"
#include "buildings/Yard.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "truck/Triggers.h"

namespace hw {

class BuildingMaterial;
class HandlerTable;

// A building that starts locked and is unlocked by delivering its price: the carpentry house,
// the brick factory house and the upgrade station. While the truck stands in `carriageTrigger`
// of a locked building (from an enter while locked until its last collider has left),
// LoadMaterials takes one piece per price entry per pass (entries in list order), each flying
// kFlightDuration into the building; every piece counts toward the price the moment it leaves the
// truck (a flight cut short by leaving the level is not lost), while its entry's text and the
// "Bounce" of UIAnimator wait for the landing. After the pass in which the last amount reached 0,
// Unlock() runs once.
//
// Stored: the reveal flag under BuildingName() + "_Active" (default `defaultActive`, no level
// number: a reveal lasts), and per entry the amount owed in this level (RequiredBuildingMaterial).
// A building not yet revealed is not there for the player: its animator shows nothing of it
// (the "Hidden" state of the content) and it takes no payment; the truck's colliders inside are
// still counted, so a reveal while the truck stands there starts the payment at the next pass.
// Unlocked: `defaultUnlocked`, an empty price, or every entry reading 0. The content check
// allows one entry per kind (entries of one kind would share one stored amount).
//
// `lockedContent` / `unlockedContent` are switched at the first frame only; an unlock during
// play is shown by the "Unlocked" parameter of `unlockAnimator`.
class TaskableBuilding : public Component, public ContentCheck {
 public:
  static constexpr float kFlightHeight = 40.0f;   // the arc's rise over the midpoint
  static constexpr float kFlightDuration = 0.1f;  // seconds per piece

  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  // the building's fixed name, part of its stored keys
  virtual std::string BuildingName() const = 0;

  // reveal and unlock
  bool IsActive() const;
  void SetIsActive(bool active);  // the animator's "Active" follows; stored
  bool IsUnlocked() const;
  virtual void Unlock();        // "Unlocked" of unlockAnimator := IsUnlocked
  void OnUnlockAnimationEnd();  // the unlock animation's end event; does nothing

  // the truck, from carriageTrigger, once per collider; the colliders inside are counted locked
  // or not. An override calls the base handler for every report.
  virtual void OnCarriageEnter(CarriageData& truck);
  virtual void OnCarriageExit(CarriageData& truck);
  bool IsLoading() const { return isLoading; }
  bool CarriageInside() const { return zone.Occupied(); }

  // sequences
  Sequence LoadMaterials();
  Sequence LoadMaterialAnimation(Ref<BuildingMaterial> piece, Ref<GameObject> target);

  // designer-set
  bool defaultActive = false;
  bool defaultUnlocked = false;
  std::vector<RequiredBuildingMaterial> requiredBuildingMaterials;  // the price
  Ref<GameObject> lockedContent;                                    // shown at start while locked
  Ref<GameObject> unlockedContent;                                  // shown at start if unlocked
  Ref<Animator> unlockAnimator;                                     // bools "Active" and "Unlocked"
  Ref<CarriageTrigger> carriageTrigger;                             // where the truck pays
  Ref<CarriageData> carriage;  // remembered when it enters a locked building
  Ref<Animator> UIAnimator;    // "Bounce" at each delivered piece
  Ref<GameObject> tutorialArrowPos;

 private:
  void EnterHandler(CarriageData& truck) { OnCarriageEnter(truck); }
  void ExitHandler(CarriageData& truck) { OnCarriageExit(truck); }
  // BuildingName() + "_Active", made at the first read: the name is fixed per class and the key
  // holds no level number, so it never needs making again.
  const std::string& ActiveKey() const;

  ZoneOccupancy zone;  // the truck's colliders in carriageTrigger
  bool isLoading = false;
  mutable std::string activeKey;  // empty until the first ActiveKey()
};

// The carpentry's house; its factory works once it is unlocked.
class CarpentryBuilding : public TaskableBuilding {
  HW_COMPONENT(CarpentryBuilding)
 public:
  static CarpentryBuilding* Instance() { return Game::CurrentManager<CarpentryBuilding>(); }
  void Awake() override;
  void OnDestroy() override;
  std::string BuildingName() const override { return "CarpentryBuilding"; }

 private:
};

// The brick factory's house.
class BrickFactoryBuilding : public TaskableBuilding {
  HW_COMPONENT(BrickFactoryBuilding)
 public:
  std::string BuildingName() const override { return "BrickFactoryBuilding"; }
};

}  // namespace hw
