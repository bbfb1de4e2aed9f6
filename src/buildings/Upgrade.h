#pragma once
// The upgrade station (UpgradeBuilding) and its panel (UpgradeBuildingPanel).
#include "buildings/TaskableBuilding.h"
#include "core/Panels.h"
#include "platform/engine/Game.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "truck/Cargo.h"

namespace hw {

// The upgrade station: an unlockable building whose panel (UpgradeBuildingPanel) opens while
// the truck stands in its trigger once it is revealed and unlocked, through
// UpgradeBuildingPanelEvent.
// Every collider of the truck that enters asks for the panel; it closes when the last has left.
// The unlock opens the panel only while the truck is still inside (the last payment may land
// after it drove off).
class UpgradeBuilding : public TaskableBuilding {
  HW_COMPONENT(UpgradeBuilding)
 public:
  static UpgradeBuilding* Instance() { return Game::CurrentManager<UpgradeBuilding>(); }
  void Awake() override;
  void OnDestroy() override;
  std::string BuildingName() const override { return "UpgradeBuilding"; }

  void OnCarriageEnter(CarriageData& truck) override;
  void OnCarriageExit(CarriageData& truck) override;
  void Unlock() override;

 private:
};

class HandlerTable;

// The upgrade station's panel: three purchases paid in wood carried on the truck, shown and
// hidden through UpgradeBuildingPanelEvent (the station asks; Close asks to hide).
//
// A purchase needs its price both in the Woods counter and in wood pieces actually on board,
// so it is never bought for fewer pieces; short of it, the truck's animator gets the bounce
// ("AddTruck" for trailers and capacity, "BladeBounce" for power) and the toast
// kNotEnoughToast shows, and nothing is paid. Each purchase does nothing at its maximum, pays
// by taking the last-loaded wood off the truck, raises TruckSpecs (stored for the level) and
// sends its design event with the new level. A button hides once its upgrade is at its maximum;
// UpdateUI runs whenever the panel is enabled or shown, so the buttons follow the stored levels
// even when the panel woke before the values loaded.
class UpgradeBuildingPanel : public GameUIPanel {
  HW_COMPONENT(UpgradeBuildingPanel)
 public:
  static constexpr const char* kNotEnoughToast = "Not Enough Wood";
  static constexpr int kCapacityStep = 20;  // stack positions per trailer per purchase

  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;
  void OnEnable() override;

  void Show() override;  // the base show, UpdateUI, then lastWoodsCount = Woods

  // button handlers
  void AddTrailer();
  void MoreCapacity();
  void MorePower();
  void Close();

  void UpdateUI();  // hides the buttons of upgrades at their maximum

  // designer-set
  Ref<UiButton> addTrailerBtn;
  Ref<UiButton> moreCapacityBtn;
  Ref<UiButton> morePowerBtn;
  Ref<UiText> trailersPriceTxt;
  Ref<UiText> moreCapacityPriceTxt;
  Ref<UiText> morePowerPriceTxt;
  int trailerPrice = 20;  // wood pieces
  int moreCapacityPrice = 15;
  int morePowerPrice = 30;
  Ref<GameObject> trailersTutorialArrowPos;
  Ref<GameObject> capacityTutorialArrowPos;
  Ref<GameObject> powerTutorialArrowPos;

  Ref<CarriageData> carriage;  // the scene's truck, found at the first frame
  int lastWoodsCount = 0;      // Woods when last shown; not read

 private:
  // True when `price` wood is on the truck and in the counter; otherwise the bounce and toast.
  bool CanPay(int price, const char* bounceTrigger, UiButton* button);  // else refuses
  void Pay(int price);
  void Bounce(const char* trigger);
};

}  // namespace hw
