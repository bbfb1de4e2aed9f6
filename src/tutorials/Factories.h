#pragma once
// The factory tutorials: unlock a building, load a factory, collect its products.
#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/Upgrade.h"
#include "platform/animation/AnimationClip.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/FirstSteps.h"

namespace hw {

// Reveal an unlockable building and pay its price in wood. While the building is locked: with
// no wood on board, run MineTreesTutorial nested; reveal the building (IsActive, stored by the
// building); wait kRevealShare of `showAnimationClip` (a missing clip counts as 0 s, which
// still waits one frame); then point at the building while the truck holds wood and the
// building is locked. Running out of wood sends the player back to the trees and round again;
// a building unlocked at the start ends the run at once with nothing shown, its reveal stored
// (a level where it starts hidden shows it once this tutorial is done). Only the wood on board
// is looked at, whatever the price asks.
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

// Fill a factory with its raw kind. With the house locked (or not yet revealed: its factory
// takes nothing), run its unlock tutorial nested first. Then each frame, until the goal: while the
// truck holds fewer than kRawNeeded pieces of the raw kind, run the mining tutorial nested (the
// player fetches more); then test the goal and point at the house (its point, not the factory's).
//
// A truck full with fewer than kRawNeeded raw pieces (too small, or other cargo on board)
// makes the mining tutorial end in the frame it starts: the tutorial then points at the house
// for that frame and tries again in the next one, so the game keeps running and the player
// can unload there.
//
// It needs the house with its point, the factory and runnable unlock and mining tutorials.
class LoadFactoryTutorial : public TutorialBase {
 public:
  static constexpr int kRawNeeded = 20;  // raw pieces on board before pointing at the house

  Sequence TutorialProcess() override;

 protected:
  bool CanRun() const override;
  virtual const char* RawKind() const = 0;
  virtual bool GoalMet(const FactoryBuilding& factory) const = 0;

  // found, by the concrete tutorial's Start after the base step
  Ref<TaskableBuilding> house;
  Ref<FactoryBuilding> factory;
  Ref<TutorialBase> miningTutorial;
  Ref<UnlockBuildingTutorial> unlockTutorial;

 private:
  // revealed and unlocked: its factory works
  bool HouseOpen() const { return house && house->IsUnlocked() && house->IsActive(); }
  int RawOnBoard() const;
};

// Wood into the carpentry, until it holds more than kFilled logs and more than kFilled planks
// at once. Done flag: "LoadCarpentryFactoryTutorial".
class LoadCarpentryFactoryTutorial : public LoadFactoryTutorial {
  HW_COMPONENT(LoadCarpentryFactoryTutorial)
 public:
  static constexpr int kFilled = 9;
  void Start() override;

 protected:
  std::string PrefsKey() const override { return "LoadCarpentryFactoryTutorial"; }
  const char* RawKind() const override { return MaterialTypes::kWood; }
  bool GoalMet(const FactoryBuilding& factory) const override;
};

// Stone into the brick factory, until its stones and bricks add up to kFilled. Done flag:
// "LoadBrickFactoryTutorial".
class LoadBrickFactoryTutorial : public LoadFactoryTutorial {
  HW_COMPONENT(LoadBrickFactoryTutorial)
 public:
  static constexpr int kFilled = 20;
  void Start() override;

 protected:
  std::string PrefsKey() const override { return "LoadBrickFactoryTutorial"; }
  const char* RawKind() const override { return MaterialTypes::kStone; }
  bool GoalMet(const FactoryBuilding& factory) const override;
};

// Carry a factory's product to a construction site that needs it:
//   1. with the house locked or not yet revealed, run its unlock tutorial nested;
//   2. while the factory holds at most kFilled pieces in and at most kFilled out, run its fill
//      tutorial nested (a fill run that ends in the frame it starts waits out that frame);
//   3. wait, the pointer left as it is, until kToCollect products are made (those in the
//      factory and those already on the truck: a truck on the release pad takes each as it is
//      made), while the factory has input to make them from and the site needs them;
//   4. while the factory has a product: point at the factory while the truck has space; with
//      the truck full and none of the product on board, at the place nearest it that takes some
//      of its load (LoadPlaces: often the factory's own input pad), so that it has room;
//   5. point at the site while it still needs the product and the truck holds some.
// Goal: no product on board, or the site needs no more of it. The site is the first that the
// scene search returns needing the product when the tutorial starts.
//
// It needs the house with its point, the factory with its point, runnable unlock and fill
// tutorials and the site with its point: a level whose sites need none of the product passes
// it over, unstored.
class LoadProductTutorial : public TutorialBase {
 public:
  static constexpr int kFilled = 9;      // step 2 ends when more are in or out
  static constexpr int kToCollect = 10;  // products made before pointing at the factory

  void Start() override;
  Sequence TutorialProcess() override;

 protected:
  bool CanRun() const override;
  virtual const char* ProductKind() const = 0;
  virtual int Needed(const Building& site) const = 0;  // the site's remaining product

  // The first site needing the product; for the concrete Start.
  Building* FindSite() const;

  // found, by the concrete tutorial's Start after the base step
  Ref<TaskableBuilding> house;
  Ref<FactoryBuilding> factory;
  Ref<UnlockBuildingTutorial> unlockTutorial;
  Ref<LoadFactoryTutorial> fillTutorial;
  Ref<Building> building;

 private:
  int Loaded() const { return factory ? factory->LoadedMaterialsCount() : 0; }
  int Produced() const { return factory ? factory->ProducedMaterialsCount() : 0; }
  int OnBoard() const;  // pieces of the product on the truck
  bool ProductToDeliver() const;

  LoadPlaces places;  // found by the base Start
};

// Wood planks from the carpentry to the first site needing them. Done flag:
// "LoadWoodPlanksTutorial".
class LoadWoodPlanksTutorial : public LoadProductTutorial {
  HW_COMPONENT(LoadWoodPlanksTutorial)
 public:
  void Start() override;

 protected:
  std::string PrefsKey() const override { return "LoadWoodPlanksTutorial"; }
  const char* ProductKind() const override { return MaterialTypes::kWoodPlank; }
  int Needed(const Building& site) const override { return site.RemainedWoodPlanks(); }
};

// Bricks from the brick factory to the first site needing them. Done flag:
// "LoadBricksTutorial".
class LoadBricksTutorial : public LoadProductTutorial {
  HW_COMPONENT(LoadBricksTutorial)
 public:
  void Start() override;

 protected:
  std::string PrefsKey() const override { return "LoadBricksTutorial"; }
  const char* ProductKind() const override { return MaterialTypes::kBrick; }
  int Needed(const Building& site) const override { return site.RemainedBricks(); }
};

}  // namespace hw
