/*
 * Draws the shop's items and turns taps on them into changes of skins and money. A tap handler
 * changes the skin's flags first and then calls UpdateUI, which reads them back, so the buttons
 * and the frame follow the flags. The items of a scene share one map from skin type to the item
 * last drawn as selected, through which a newly selected item makes the old one redraw.
 */
#include "skins/Shop.h"

#include "core/Feedback.h"
#include "core/Values.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Sprite.h"

namespace hw {

HW_DEFINE_COMPONENT(ShopItemBtn)

const std::map<std::string, Ref<ShopItemBtn>>& ShopItemBtn::LastSelectedItems() {
  // Static, so the reference returned without a game stays valid after the call.
  static const std::map<std::string, Ref<ShopItemBtn>> kNone;
  Game* current = Game::Current();
  return current ? current->SceneState<LastSelected>().items : kNone;
}

std::map<std::string, Ref<ShopItemBtn>>& ShopItemBtn::LastSelectedItem() {
  return game().SceneState<LastSelected>().items;
}

namespace {
// An unset reference is skipped, so an item may leave out buttons.
void Show(const Ref<GameObject>& object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
}  // namespace

void ShopItemBtn::Reflect(Fields& fields) {
  fields("skin", skin);
  fields("borderImage", borderImage);
  fields("borderNormal", borderNormal);
  fields("borderSelected", borderSelected);
  fields("skinImage", skinImage);
  fields("skinPriceTxt", skinPriceTxt);
  fields("adsBtn", adsBtn);
  fields("priceBtn", priceBtn);
  fields("selectBtn", selectBtn);
  fields("price", price);
  fields("hasAds", hasAds);
}

void ShopItemBtn::CheckContent(std::vector<std::string>& problems) const {
  if (!skin) problems.push_back("skin: an item needs the skin it sells");
  if (price < 0) problems.push_back("price: " + std::to_string(price) + " is below 0");
}

void ShopItemBtn::RegisterHandlers(HandlerTable& table) {
  table.Add<ShopItemBtn>("OnSelect", &ShopItemBtn::OnSelect);
  table.Add<ShopItemBtn>("OnBuyBtn", &ShopItemBtn::OnBuyBtn);
  table.Add<ShopItemBtn>("OnAdsBtn", &ShopItemBtn::OnAdsBtn);
}

void ShopItemBtn::Awake() {
  if (skin && skinImage) skin->UpdateImage(*skinImage);
  if (skinPriceTxt) skinPriceTxt->SetText(std::to_string(price));
  if (skin && skin->IsSelected()) {
    std::map<std::string, Ref<ShopItemBtn>>& last = LastSelectedItem();
    // An entry already there is kept: it may name an item that has drawn itself selected and must
    // redraw at the next selection.
    if (!last.count(skin->skinType())) last[skin->skinType()] = nullptr;
  }
}

void ShopItemBtn::Start() {
  UpdateUI();
}

void ShopItemBtn::OnDestroy() {
  // Entries of other skin types go too; UpdateUI takes a missing entry, like a null one, as no
  // earlier item to redraw.
  LastSelectedItem().clear();
}

void ShopItemBtn::UpdateUI() {
  if (!skin) return;
  const bool selected = skin->IsSelected();
  if (selected) {
    const std::string type = skin->skinType();
    std::map<std::string, Ref<ShopItemBtn>>& items = LastSelectedItem();
    auto it = items.find(type);
    ShopItemBtn* last = it == items.end() ? nullptr : it->second.get();
    if (last != this) {
      // The old item redraws while the entry still names it, so its own lookup finds itself and
      // the calls end there, even if its skin still reads as selected.
      if (last) last->UpdateUI();
      items[type] = this;
    }
  }
  const bool locked = skin->IsLocked();
  // At most one of the three shows: a locked skin gets the ad or the price button by hasAds, an
  // unlocked one the select button, and an unlocked, selected one none.
  Show(adsBtn, locked && hasAds);
  Show(priceBtn, locked && !hasAds);
  Show(selectBtn, !locked && !selected);
  if (borderImage) borderImage->SetSprite(selected ? borderSelected : borderNormal);
}

void ShopItemBtn::OnSelect() {
  if (!skin || skin->IsLocked()) return;
  skin->Select();
  UpdateUI();
}

void ShopItemBtn::OnBuyBtn() {
  Cash* cash = GameResourceManager::GetCash();
  // The unlocked check keeps a second tap from paying again.
  if (!skin || !cash || skin->IsUnlocked()) return;
  // Exactly enough is accepted: 50 money at a price of 50 leaves 0, while 49 is refused.
  if (cash->value() < price) return AudioPlayer::Refuse(priceBtn);
  // Paid and unlocked in the same frame: the store commits both or neither.
  cash->setValue(cash->value() - price);
  // Unlock selects the skin as well, so the UpdateUI below also moves the selected frame here.
  skin->Unlock();
  AudioPlayer::Play(Cue::Purchase);
  Vibration::Vibrate(game(), Vibration::kPurchaseMs);
  UpdateUI();
}

HW_DEFINE_COMPONENT(ShopPanel)

void ShopPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
}

}  // namespace hw
