/*
 * Opens a shop panel while the truck stands at the unlocked station and sells truck upgrades for
 * wood. Station and panel don't call each other: the station raises UpgradeBuildingPanelEvent, to
 * which the panel subscribes in Start. A purchase keeps a fixed order: the maximum test, CanPay,
 * Pay, the raise in TruckSpecs, then UpdateUI, which reads the raised level. Pay is the step that
 * takes the wood, and it relies on CanPay having just succeeded.
 */
#include "buildings/Upgrade.h"

#include <algorithm>

#include "core/BuildingMaterial.h"
#include "core/Feedback.h"
#include "core/Panels.h"
#include "core/TruckSpecs.h"
#include "core/Values.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "truck/Cargo.h"

namespace hw {

HW_DEFINE_COMPONENT(UpgradeBuilding)

void UpgradeBuilding::Awake() {
  game().SetManager(this);
}

void UpgradeBuilding::OnDestroy() {
  game().ClearManager(this);
}

void UpgradeBuilding::OnCarriageEnter(CarriageData& truck) {
  TaskableBuilding::OnCarriageEnter(truck);  // counts; while locked, the truck pays
  if (IsUnlocked() && IsActive()) UpgradeBuildingPanelEvent::ShowPanel();
}

void UpgradeBuilding::OnCarriageExit(CarriageData& truck) {
  // The base call has to come first: it takes this collider off the count that CarriageInside
  // reads. With two colliders inside, the first exit leaves one and the panel stays; the second
  // leaves none and hides it.
  TaskableBuilding::OnCarriageExit(truck);
  if (IsUnlocked() && !CarriageInside()) UpgradeBuildingPanelEvent::HidePanel();
}

void UpgradeBuilding::Unlock() {
  TaskableBuilding::Unlock();
  // A truck that has just paid the last piece may still be standing inside, and its colliders
  // there send no new enter, so the panel is asked for here.
  if (CarriageInside()) UpgradeBuildingPanelEvent::ShowPanel();
}

HW_DEFINE_COMPONENT(UpgradeBuildingPanel)

namespace {
// Works one way only: it switches a button off and never on again. A missing or already hidden
// button is left alone.
void HideButton(UiButton* button) {
  if (button && button->gameObject().ActiveSelf()) button->gameObject().SetActive(false);
}
}  // namespace

void UpgradeBuildingPanel::Reflect(Fields& fields) {
  GameUIPanel::Reflect(fields);
  fields("addTrailerBtn", addTrailerBtn);
  fields("moreCapacityBtn", moreCapacityBtn);
  fields("morePowerBtn", morePowerBtn);
  fields("trailersPriceTxt", trailersPriceTxt);
  fields("moreCapacityPriceTxt", moreCapacityPriceTxt);
  fields("morePowerPriceTxt", morePowerPriceTxt);
  fields("trailerPrice", trailerPrice);
  fields("moreCapacityPrice", moreCapacityPrice);
  fields("morePowerPrice", morePowerPrice);
  fields("trailersTutorialArrowPos", trailersTutorialArrowPos);
  fields("capacityTutorialArrowPos", capacityTutorialArrowPos);
  fields("powerTutorialArrowPos", powerTutorialArrowPos);
}

void UpgradeBuildingPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
  table.Add<UpgradeBuildingPanel>("AddTrailer", &UpgradeBuildingPanel::AddTrailer);
  table.Add<UpgradeBuildingPanel>("MoreCapacity", &UpgradeBuildingPanel::MoreCapacity);
  table.Add<UpgradeBuildingPanel>("MorePower", &UpgradeBuildingPanel::MorePower);
  table.Add<UpgradeBuildingPanel>("Close", &UpgradeBuildingPanel::Close);
}

void UpgradeBuildingPanel::Start() {
  const std::pair<UiText*, int> prices[] = {{trailersPriceTxt, trailerPrice},
                                            {moreCapacityPriceTxt, moreCapacityPrice},
                                            {morePowerPriceTxt, morePowerPrice}};
  for (const auto& [text, price] : prices)
    if (text) text->SetText(std::to_string(price));
  carriage = scene().FindObjectOfType<CarriageData>();
  UpgradeBuildingPanelEvent::RegisterShow(Bind(this, &UpgradeBuildingPanel::Show));
  UpgradeBuildingPanelEvent::RegisterHide(Bind<GameUIPanel>(this, &GameUIPanel::Hide));
}

void UpgradeBuildingPanel::OnEnable() {
  UpdateUI();
}

void UpgradeBuildingPanel::Show() {
  GameUIPanel::Show();
  UpdateUI();
  lastWoodsCount = Woods::Value();
}

void UpgradeBuildingPanel::UpdateUI() {
  GameResourceManager* values = GameResourceManager::Instance();
  if (!values || !values->truckSpecs) return;  // before the values load: Show runs it again
  if (TruckSpecs::TrailersCount() >= TruckSpecs::MaxTrailersCount()) HideButton(addTrailerBtn);
  if (TruckSpecs::TrailersCapacity() >= TruckSpecs::MaxTrailersCapacity())
    HideButton(moreCapacityBtn);
  if (TruckSpecs::BladesPower() >= TruckSpecs::MaxBladesPower()) HideButton(morePowerBtn);
}

void UpgradeBuildingPanel::Close() {
  UpgradeBuildingPanelEvent::HidePanel();
}

// --- purchases ------------------------------------------------------------------------------

void UpgradeBuildingPanel::Bounce(const char* trigger) {
  if (CarriageData* truck = carriage)
    if (Animator* animator = truck->truckAnimator) animator->SetTrigger(trigger);
}

// Checks only; nothing is taken here. Without a truck the wood on board counts as 0, so any price
// above 0 is refused. At a price of 20, a counter of 25 with 18 pieces on board is refused too,
// since both must reach the price.
bool UpgradeBuildingPanel::CanPay(int price, const char* bounceTrigger, UiButton* button) {
  CarriageData* truck = carriage;
  const int onBoard = truck ? truck->MaterialStackCount(MaterialTypes::kWood) : 0;
  if (Woods::Value() >= price && onBoard >= price) return true;
  Bounce(bounceTrigger);
  ToastManager::Show(kNotEnoughToast);
  AudioPlayer::Refuse(button ? &button->gameObject() : nullptr);
  return false;
}

void UpgradeBuildingPanel::Pay(int price) {
  CarriageData* truck = carriage;
  for (int paid = 0; truck && paid < price; ++paid) {
    BuildingMaterial* piece = nullptr;
    // After CanPay the truck holds at least `price` pieces, so this exit is for a truck that runs
    // out early; pieces taken until then are not given back.
    if (!truck->PopMaterial(MaterialTypes::kWood, piece)) break;
    scene().Destroy(piece->gameObject());
  }
  AudioPlayer::Play(Cue::Purchase);
  Vibration::Vibrate(game(), Vibration::kPurchaseMs);
}

void UpgradeBuildingPanel::AddTrailer() {
  // Tested before CanPay, so a press at the maximum ends silently, without the toast, the bounce
  // or the refusal cue.
  if (TruckSpecs::TrailersCount() >= TruckSpecs::MaxTrailersCount()) return;
  if (!CanPay(trailerPrice, "AddTruck", addTrailerBtn)) return;
  Pay(trailerPrice);
  Bounce("AddTruck");
  TruckSpecs::SetTrailersCount(TruckSpecs::TrailersCount() + 1);
  UpdateUI();
  game().GetAnalytics().Design("Upgrade_Truck", static_cast<float>(TruckSpecs::TrailersCount()));
}

void UpgradeBuildingPanel::MoreCapacity() {
  const int capacity = TruckSpecs::TrailersCapacity();
  const int max = TruckSpecs::MaxTrailersCapacity();
  if (capacity >= max) return;
  if (!CanPay(moreCapacityPrice, "AddTruck", moreCapacityBtn)) return;
  Pay(moreCapacityPrice);
  // The last step is cut to what is left: at 50 of 60, min(20, 10) adds 10 and ends exactly on the
  // maximum, for the full price. The test above keeps the difference greater than 0.
  TruckSpecs::SetTrailersCapacity(capacity + std::min(kCapacityStep, max - capacity));
  Bounce("AddTruck");
  UpdateUI();
  game().GetAnalytics().Design("Upgrade_Capacity",
                               static_cast<float>(TruckSpecs::TrailersCapacity()));
}

void UpgradeBuildingPanel::MorePower() {
  if (TruckSpecs::BladesPower() >= TruckSpecs::MaxBladesPower()) return;
  if (!CanPay(morePowerPrice, "BladeBounce", morePowerBtn)) return;
  Pay(morePowerPrice);
  TruckSpecs::SetBladesPower(TruckSpecs::BladesPower() + 1);
  // Has to follow the raise: it hides the button when this purchase was the one that reached the
  // maximum.
  UpdateUI();
  game().GetAnalytics().Design("Upgrade_Power", static_cast<float>(TruckSpecs::BladesPower()));
}

}  // namespace hw
