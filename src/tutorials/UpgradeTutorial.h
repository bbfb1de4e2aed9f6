#pragma once
#include "buildings/Upgrade.h"
#include "platform/animation/Animator.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/Factories.h"
#include "tutorials/FirstSteps.h"

namespace hw {

class RectTransform;

// Buy one upgrade at the station. With the station locked, run UnlockUpgradeBuildingTutorial
// nested first; then, each pass (one frame), until this upgrade's level differs from its level
// at that moment or stands at its maximum:
//   - with the panel shown and WoodNeeded() wood on board, the 3D arrow hides and the screen
//     arrow (`uiArrowTransform`, "TopDown" set, upright) stands over the panel's point for this
//     upgrade; the guide line stays where it is;
//   - otherwise the screen arrow hides and the 3D arrow and the guide line point at the station;
//   - with less wood than that, MineTreesTutorial runs nested (the player fetches more).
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
  virtual int Level() const = 0;       // the watched upgrade level (TruckSpecs)
  virtual int MaxLevel() const = 0;    // its maximum
  virtual int WoodNeeded() const = 0;  // wood on board before the screen arrow shows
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
};

// Blade power, 20 wood, at the panel's powerTutorialArrowPos. Done flag:
// "UpgradePowerTutorial".
class UpgradePowerTutorial : public UpgradeTutorial {
  HW_COMPONENT(UpgradePowerTutorial)
 public:
  static constexpr int kWoodNeeded = 20;

 protected:
  std::string PrefsKey() const override { return "UpgradePowerTutorial"; }
  int Level() const override;
  int MaxLevel() const override;
  int WoodNeeded() const override { return kWoodNeeded; }
  GameObject* PanelPoint(const UpgradeBuildingPanel& panel) const override {
    return panel.powerTutorialArrowPos.get();
  }
};

// Trailer capacity, 30 wood, at the panel's capacityTutorialArrowPos. Done flag:
// "UpgradeCapacityTutorial".
class UpgradeCapacityTutorial : public UpgradeTutorial {
  HW_COMPONENT(UpgradeCapacityTutorial)
 public:
  static constexpr int kWoodNeeded = 30;

 protected:
  std::string PrefsKey() const override { return "UpgradeCapacityTutorial"; }
  int Level() const override;
  int MaxLevel() const override;
  int WoodNeeded() const override { return kWoodNeeded; }
  GameObject* PanelPoint(const UpgradeBuildingPanel& panel) const override {
    return panel.capacityTutorialArrowPos.get();
  }
};

// One more trailer, 50 wood, at the panel's trailersTutorialArrowPos. Done flag:
// "UpgradeTrailersTutorial".
class UpgradeTrailersTutorial : public UpgradeTutorial {
  HW_COMPONENT(UpgradeTrailersTutorial)
 public:
  static constexpr int kWoodNeeded = 50;

 protected:
  std::string PrefsKey() const override { return "UpgradeTrailersTutorial"; }
  int Level() const override;
  int MaxLevel() const override;
  int WoodNeeded() const override { return kWoodNeeded; }
  GameObject* PanelPoint(const UpgradeBuildingPanel& panel) const override {
    return panel.trailersTutorialArrowPos.get();
  }
};

}  // namespace hw
