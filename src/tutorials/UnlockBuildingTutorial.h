#pragma once
#include "buildings/TaskableBuilding.h"
#include "buildings/UpgradeBuilding.h"
#include "platform/animation/AnimationClip.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/MineTreesTutorial.h"

namespace hw {

// Reveal an unlockable building and pay its price in wood. While the building is locked: with
// no wood on board, run MineTreesTutorial nested; reveal the building (IsActive, stored by the
// building); wait kRevealShare of `showAnimationClip` (a missing clip counts as 0 s, which
// still waits one frame); then point at the building while the truck holds wood and the
// building is locked. Running out of wood sends the player back to the trees and round again;
// a building unlocked at the start ends the run at once with nothing shown. Only the wood on
// board is looked at, whatever the price asks.
//
// It needs the building with its point and a runnable MineTreesTutorial. Each building is the
// scene's single one of its class (the first the scene search returns, its object active or
// not; the scene's own rather than a class-level Instance, which another scene may hold).
class UnlockBuildingTutorial : public TutorialBase {
 public:
  static constexpr float kRevealShare = 0.9f;  // of the reveal clip, before pointing

  void Reflect(Fields& fields) override;
  void Start() override;
  Sequence TutorialProcess() override;

  virtual TaskableBuilding* House() const = 0;

  // designer-set
  AnimationClip* showAnimationClip = nullptr;  // the building's reveal

 protected:
  bool CanRun() const override;
  virtual void FindHouse() = 0;  // in Start, after the base step

 private:
  bool Unlocked() const;
  GameObject* HousePoint() const;

  Ref<MineTreesTutorial> mineTreesTutorial;
};

// Reveals and unlocks the carpentry's house. Done flag: "UnlockCarpentryFactoryTutorial".
class UnlockCarpentryFactoryTutorial : public UnlockBuildingTutorial {
  HW_COMPONENT(UnlockCarpentryFactoryTutorial)
 public:
  TaskableBuilding* House() const override { return carpentryBuilding.get(); }

 protected:
  std::string PrefsKey() const override { return "UnlockCarpentryFactoryTutorial"; }
  void FindHouse() override;

 private:
  Ref<CarpentryBuilding> carpentryBuilding;
};

// Reveals and unlocks the brick factory's house. Done flag: "UnlockBrickFactoryTutorial".
class UnlockBrickFactoryTutorial : public UnlockBuildingTutorial {
  HW_COMPONENT(UnlockBrickFactoryTutorial)
 public:
  TaskableBuilding* House() const override { return brickBuilding.get(); }

 protected:
  std::string PrefsKey() const override { return "UnlockBrickFactoryTutorial"; }
  void FindHouse() override;

 private:
  Ref<BrickFactoryBuilding> brickBuilding;
};

// Reveals and unlocks the upgrade station. Done flag: "UnlockUpgradeBuildingTutorial".
class UnlockUpgradeBuildingTutorial : public UnlockBuildingTutorial {
  HW_COMPONENT(UnlockUpgradeBuildingTutorial)
 public:
  TaskableBuilding* House() const override { return upgradeBuilding.get(); }

 protected:
  std::string PrefsKey() const override { return "UnlockUpgradeBuildingTutorial"; }
  void FindHouse() override;

 private:
  Ref<UpgradeBuilding> upgradeBuilding;
};

}  // namespace hw
