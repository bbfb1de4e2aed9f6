#pragma once
#include "buildings/Upgrade.h"
#include "platform/animation/Animator.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/Factories.h"
#include "tutorials/FirstSteps.h"
#include "tutorials/Guidance.h"

namespace hw {

class RectTransform;

// Buy one upgrade at the station. With the station locked, run UnlockUpgradeBuildingTutorial
// nested first; then, each pass (one frame), until this upgrade's level differs from its level
// at that moment or stands at its maximum:
//   - with the panel shown and WoodNeeded() wood on board, the 3D arrow hides and the screen
//     arrow (`uiArrowTransform`, "TopDown" set, upright) stands over the panel's point for this
//     upgrade; the guide line stays where it is;
//   - otherwise the screen arrow hides and the 3D arrow and the guide line point at the station,
//     or, with less wood than that and the truck full, at the place nearest it that takes some
//     of the rest of its load (LoadPlaces), else at any place that takes something (the ship
//     buys it all), so that it has room for the wood;
//   - with less wood than that and room on the truck, MineTreesTutorial runs nested (the
//     player fetches more).
// The wood needed is the panel's price of this upgrade (what the purchase takes: upgrades are
// stored per level, so the truck may be a new player's whatever an earlier level bought); the
// class's fixed number stands in without a panel.
// A purchase of another upgrade does not end it. At its end both arrows hide and the guide
// line goes out of sight.
//
// It needs the station and the panel (their objects active or not), the station's point, the
// panel's point for this upgrade, the screen arrow with its RectTransform and its state
// machine, and runnable MineTreesTutorial and UnlockUpgradeBuildingTutorial.
class UpgradeTutorial : public TutorialBase {
 public:
  void Reflect(Fields& fields) override;
  void Start() override;
  Sequence TutorialProcess() override;

  // designer-set
  Ref<Transform> uiArrowTransform;  // the screen arrow (a RectTransform with a "TopDown" machine)

 protected:
  bool CanRun() const override;
  virtual int Level() const = 0;            // the watched upgrade level (TruckSpecs)
  virtual int MaxLevel() const = 0;         // its maximum
  int WoodNeeded() const;                   // wood on board before the screen arrow shows
  virtual int FixedWoodNeeded() const = 0;  // without a panel
  virtual int Price(const UpgradeBuildingPanel& panel) const = 0;
  virtual GameObject* PanelPoint(const UpgradeBuildingPanel& panel) const = 0;

 private:
  bool StationUnlocked() const { return upgradeBuilding && upgradeBuilding->IsUnlocked(); }
  static bool PanelShown();
  int Wood() const;
  RectTransform* ScreenArrow() const;
  RectTransform* ScreenPoint() const;
  void PointOnPanel();
  void HideScreenArrow();

  Ref<UpgradeBuilding> upgradeBuilding;
  Ref<MineTreesTutorial> mineTreesTutorial;
  Ref<UnlockUpgradeBuildingTutorial> unlockUpgradeBuildingTutorial;
  Ref<UpgradeBuildingPanel> upgradePanel;
  Ref<Animator> arrowUIAnimator;
  LoadPlaces places;
};

// Blade power, the panel's morePowerPrice of wood (20 without a panel), at its
// powerTutorialArrowPos. Done flag: "UpgradePowerTutorial".
class UpgradePowerTutorial : public UpgradeTutorial {
  HW_COMPONENT(UpgradePowerTutorial)
 public:
  static constexpr int kWoodNeeded = 20;

 protected:
  std::string PrefsKey() const override { return "UpgradePowerTutorial"; }
  int Level() const override;
  int MaxLevel() const override;
  int FixedWoodNeeded() const override { return kWoodNeeded; }
  int Price(const UpgradeBuildingPanel& panel) const override { return panel.morePowerPrice; }
  GameObject* PanelPoint(const UpgradeBuildingPanel& panel) const override {
    return panel.powerTutorialArrowPos.get();
  }
};

// Trailer capacity, the panel's moreCapacityPrice of wood (30 without one), at its
// capacityTutorialArrowPos. Done flag:
// "UpgradeCapacityTutorial".
class UpgradeCapacityTutorial : public UpgradeTutorial {
  HW_COMPONENT(UpgradeCapacityTutorial)
 public:
  static constexpr int kWoodNeeded = 30;

 protected:
  std::string PrefsKey() const override { return "UpgradeCapacityTutorial"; }
  int Level() const override;
  int MaxLevel() const override;
  int FixedWoodNeeded() const override { return kWoodNeeded; }
  int Price(const UpgradeBuildingPanel& panel) const override { return panel.moreCapacityPrice; }
  GameObject* PanelPoint(const UpgradeBuildingPanel& panel) const override {
    return panel.capacityTutorialArrowPos.get();
  }
};

// One more trailer, the panel's trailerPrice of wood (50 without one), at its
// trailersTutorialArrowPos. Done flag:
// "UpgradeTrailersTutorial".
class UpgradeTrailersTutorial : public UpgradeTutorial {
  HW_COMPONENT(UpgradeTrailersTutorial)
 public:
  static constexpr int kWoodNeeded = 50;

 protected:
  std::string PrefsKey() const override { return "UpgradeTrailersTutorial"; }
  int Level() const override;
  int MaxLevel() const override;
  int FixedWoodNeeded() const override { return kWoodNeeded; }
  int Price(const UpgradeBuildingPanel& panel) const override { return panel.trailerPrice; }
  GameObject* PanelPoint(const UpgradeBuildingPanel& panel) const override {
    return panel.trailersTutorialArrowPos.get();
  }
};

}  // namespace hw
