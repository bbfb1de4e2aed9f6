#pragma once
#include "buildings/FactoryBuilding.h"
#include "buildings/TaskableBuilding.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/UnlockBuildingTutorial.h"

namespace hw {

// Fill a factory with its raw kind. With the house locked, run its unlock tutorial nested
// first. Then each frame, until the goal: while the truck holds fewer than kRawNeeded pieces
// of the raw kind, run the mining tutorial nested (the player fetches more); then test the
// goal and point at the house (its point, not the factory's).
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
  bool HouseUnlocked() const { return house && house->IsUnlocked(); }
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

}  // namespace hw
