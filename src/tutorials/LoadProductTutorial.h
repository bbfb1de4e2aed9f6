#pragma once
#include "buildings/Building.h"
#include "buildings/FactoryBuilding.h"
#include "buildings/TaskableBuilding.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/LoadFactoryTutorial.h"
#include "tutorials/UnlockBuildingTutorial.h"

namespace hw {

// Carry a factory's product to a construction site that needs it:
//   1. with the house locked, run its unlock tutorial nested;
//   2. while the factory holds at most kFilled pieces in and at most kFilled out, run its fill
//      tutorial nested (a fill run that ends in the frame it starts waits out that frame);
//   3. wait, the pointer left as it is, until the factory has made kToCollect products;
//   4. point at the factory while the truck has space and the factory has a product;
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
  bool ProductToDeliver() const;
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
