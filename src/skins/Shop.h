#pragma once
// The skin shop: an item's button (ShopItemBtn) and the shop panel (ShopPanel).
#include <map>
#include <string>
#include <vector>

#include "core/Panels.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "skins/Skins.h"

namespace hw {

class HandlerTable;
class Sprite;

// One item of the shop: shows its skin's picture and price, the selected frame while the skin
// is selected, and while the skin is locked either the buy button or, with `hasAds`, the
// watch-an-ad button. Tapping an unlocked item selects its skin; buying unlocks and selects it.
//
// Buying stores the unlock first and takes the money only once the store has taken it, so a
// refused write costs nothing; too little money, a locked skin's tap and a tap on the buy
// button of a skin already owned change nothing and show nothing. Content is refused without a
// skin or with a negative price.
//
// The scene keeps, per skin type, the item last drawn with the selected frame, so that
// selecting another item redraws the old one; destroying any item empties it (the items of the
// next shop fill it again).
class ShopItemBtn : public Component, public ContentCheck {
  HW_COMPONENT(ShopItemBtn)
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  static void RegisterHandlers(HandlerTable& table);
  void Awake() override;  // the picture, the price, and the map's entry for a selected skin
  void Start() override;  // UpdateUI
  void OnDestroy() override;

  // button handlers
  void OnSelect();
  void OnBuyBtn();
  void OnAdsBtn() {}  // no ad to watch: a skin offered for an ad stays locked

  // Redraws the buttons and the frame from the skin's flags (an item that loses the selected
  // frame to this one first redraws itself).
  void UpdateUI();

  // class-level: the current game's scene's items (empty without a game)
  static const std::map<std::string, Ref<ShopItemBtn>>& LastSelectedItems();

  // designer-set
  Ref<Skin> skin;
  Ref<UiImage> borderImage;
  Sprite* borderNormal = nullptr;
  Sprite* borderSelected = nullptr;
  Ref<UiImage> skinImage;
  Ref<UiText> skinPriceTxt;
  Ref<GameObject> adsBtn;
  Ref<GameObject> priceBtn;
  Ref<GameObject> selectBtn;  // optional: shown while the skin is unlocked and not selected
  int price = 0;
  bool hasAds = false;

 private:
  struct LastSelected {  // the scene's state
    std::map<std::string, Ref<ShopItemBtn>> items;
  };
  std::map<std::string, Ref<ShopItemBtn>>& LastSelectedItem();  // this item's scene's
};

// The shop screen: its content starts hidden and is shown and hidden by the buttons bound to
// Show (the start screen's shop button) and Hide (the shop's way back).
class ShopPanel : public GameUIPanel {
  HW_COMPONENT(ShopPanel)
 public:
  static void RegisterHandlers(HandlerTable& table);
};

}  // namespace hw
