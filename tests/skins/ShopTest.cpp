#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "core/Feedback.h"
#include "platform/render/AudioClip.h"
#include "platform/services/HeadlessServices.h"
#include "skins/Shop.h"
#include "skins/SkinsFixture.h"
#include "support/ShippedSession.h"

namespace hw {
namespace {

using test::SkinWorld;

// What an item shows: which of its buttons, and whether its frame is the selected one.
struct Look {
  bool price, ads, select, selectedFrame;
  bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Look& l) {
  return out << "{price " << l.price << ", ads " << l.ads << ", select " << l.select
             << ", selected frame " << l.selectedFrame << "}";
}

Look LookOf(const SkinWorld& w, const std::string& name) {
  const ShopItemBtn& item = w.Item(name);
  return {item.priceBtn->ActiveSelf(), item.adsBtn->ActiveSelf(), item.selectBtn->ActiveSelf(),
          item.borderImage->GetSprite() == w.borderSelected};
}

constexpr Look kOwnedAndSelected{false, false, false, true};
constexpr Look kOwned{false, false, true, false};
constexpr Look kForSale{true, false, false, false};

TEST(ShopItemBtn, ItemsShowTheirPictureTheirPriceAndTheSelectedFrame) {
  SkinWorld w(true);
  w.Enter();
  for (size_t i = 0; i < w.skins.size(); ++i) {
    const ShopItemBtn& item = w.Item(w.skins[i]->SkinName());
    EXPECT_EQ(item.skinImage->GetSprite(), w.skins[i]->SkinSprite());
    EXPECT_EQ(item.skinPriceTxt->Text(), std::to_string(SkinWorld::kPrices[i]));
  }
  EXPECT_EQ(LookOf(w, "Classic"), kOwnedAndSelected);
  EXPECT_EQ(LookOf(w, "Lagoon"), kForSale);
  EXPECT_EQ(LookOf(w, "Midnight"), kForSale);
  EXPECT_EQ(ShopItemBtn::LastSelectedItems().at("skin").get(), &w.Item("Classic"));
}

// Exactly enough money: it is all spent, the skin is owned and selected, its buttons go and the
// selected frame moves to it.
TEST(ShopItemBtn, BuyingWithExactlyEnoughMoneySpendsItAllAndSelectsTheSkin) {
  SkinWorld w(true);
  w.Enter();
  Cash::SetValue(300);
  w.Prefs().order.clear();
  w.Item("Lagoon").OnBuyBtn();
  EXPECT_EQ(Cash::Value(), 0);
  EXPECT_TRUE(w.Skin("Lagoon").IsUnlocked());
  EXPECT_TRUE(w.Skin("Lagoon").IsSelected());
  EXPECT_FALSE(w.Skin("Classic").IsSelected());
  EXPECT_EQ(w.Prefs().order,
            (std::vector<std::string>{"PlayerMoney=0", "skin_Lagoon_Unlock=1",
                                      "skin_Lagoon_Selected=1", "skin_Classic_Selected=0"}));
  EXPECT_EQ(LookOf(w, "Lagoon"), kOwnedAndSelected);
  EXPECT_EQ(LookOf(w, "Classic"), kOwned);
  EXPECT_EQ(w.Shown(), (std::vector<std::string>{"Lagoon"}));
}

// Too little money, a tap on a locked item, and the buy button of a skin already owned change
// nothing.
TEST(ShopItemBtn, TooLittleMoneyALockedTapAndAnOwnedSkinBuyNothing) {
  struct Case {
    const char* what;
    int money;
    const char* item;
    void (ShopItemBtn::*tap)();
  };
  const Case cases[] = {
      {"too little money", 299, "Lagoon", &ShopItemBtn::OnBuyBtn},
      {"no money", 0, "Midnight", &ShopItemBtn::OnBuyBtn},
      {"a tap on a locked item", 1000, "Midnight", &ShopItemBtn::OnSelect},
      {"buying an owned skin", 1000, "Classic", &ShopItemBtn::OnBuyBtn},
      {"the ad button", 1000, "Lagoon", &ShopItemBtn::OnAdsBtn},
  };
  for (const Case& c : cases) {
    SkinWorld w(true);
    w.Enter();
    Cash::SetValue(c.money);
    w.Prefs().order.clear();
    (w.Item(c.item).*c.tap)();
    EXPECT_EQ(Cash::Value(), c.money) << c.what;
    EXPECT_TRUE(w.Prefs().order.empty()) << c.what;
    EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), w.skins[0]) << c.what;
    EXPECT_EQ(LookOf(w, "Classic"), kOwnedAndSelected) << c.what;
  }
}

// The shop answers every tap on a price: too little money buzzes (and shakes the price), a
// purchase rings and vibrates.
TEST(ShopItemBtn, ARefusedPurchaseBuzzesAndABoughtOneRingsAndVibrates) {
  SkinWorld w(true);
  w.Enter();
  GameObject& sound = w.game.ActiveScene()->CreateObject("Sound");
  AudioPlayer& player = *sound.AddComponent<AudioPlayer>();
  player.audioSource = sound.AddComponent<AudioSource>();
  player.refusalAudioClip = test::AddAsset<AudioClip>(w.game, "Buzz");
  player.purchaseAudioClip = test::AddAsset<AudioClip>(w.game, "Bell");
  auto& audio = static_cast<RecordingAudio&>(w.game.Audio());
  auto& haptics = static_cast<RecordingHaptics&>(w.game.GetHaptics());
  const int price = SkinWorld::kPrices[1];
  Cash::SetValue(price - 1);
  w.Item("Lagoon").OnBuyBtn();
  EXPECT_EQ(audio.played, std::vector<std::string>{"Buzz"});
  EXPECT_TRUE(haptics.vibrations.empty());
  Cash::SetValue(price);
  w.Item("Lagoon").OnBuyBtn();
  EXPECT_TRUE(w.Skin("Lagoon").IsUnlocked());
  EXPECT_EQ(audio.played, (std::vector<std::string>{"Buzz", "Bell"}));
  EXPECT_EQ(haptics.vibrations, std::vector<int>{Vibration::kPurchaseMs});
}

// An unlock the store cannot save is still bought for the session, paid and unlocked alike:
// the player never loses the money without the skin, nor gets the skin without paying.
TEST(ShopItemBtn, AnUnlockTheStoreRefusesIsBoughtAndPaidForTheSession) {
  SkinWorld w(true);
  w.Enter();
  Cash::SetValue(1000);
  w.Prefs().refuse = "skin_Midnight_Unlock";
  w.Item("Midnight").OnBuyBtn();
  EXPECT_EQ(Cash::Value(), 400);
  EXPECT_TRUE(w.Skin("Midnight").IsUnlocked());
  EXPECT_EQ(LookOf(w, "Midnight"), kOwnedAndSelected);
  EXPECT_EQ(PlayerSkinsHolder::CurrentSkin(), w.skins[2]);
  ASSERT_FALSE(w.GetLog().lines.empty());
  EXPECT_NE(w.GetLog().lines.back().find("refused to store skin_Midnight_Unlock"),
            std::string::npos)
      << w.GetLog().lines.back();
}

// Selecting item B while A shows the selected frame redraws A with the normal frame.
TEST(ShopItemBtn, SelectingAnotherOwnedItemMovesTheSelectedFrame) {
  SkinWorld w(true);
  w.Prefs().SetInt("skin_Midnight_Unlock", 1);
  w.Enter();
  EXPECT_EQ(LookOf(w, "Midnight"), kOwned);
  w.Item("Midnight").OnSelect();
  EXPECT_EQ(LookOf(w, "Midnight"), kOwnedAndSelected);
  EXPECT_EQ(LookOf(w, "Classic"), kOwned);
  EXPECT_EQ(ShopItemBtn::LastSelectedItems().at("skin").get(), &w.Item("Midnight"));
  EXPECT_EQ(w.Shown(), (std::vector<std::string>{"Midnight"}));
  w.Item("Classic").OnSelect();
  EXPECT_EQ(LookOf(w, "Classic"), kOwnedAndSelected);
  EXPECT_EQ(LookOf(w, "Midnight"), kOwned);
}

TEST(ShopItemBtn, ALockedSkinOfferedForAnAdShowsOnlyTheAdButton) {
  SkinWorld w(true);
  w.Enter();
  ShopItemBtn& item = w.Item("Lagoon");
  item.hasAds = true;
  item.UpdateUI();
  EXPECT_EQ(LookOf(w, "Lagoon"), (Look{false, true, false, false}));
}

// A destroyed item empties the map; the next shop fills it again.
TEST(ShopItemBtn, TheMapOfSelectedItemsEmptiesWithTheShopAndRefillsWithTheNext) {
  SkinWorld w(true);
  w.Enter();
  EXPECT_FALSE(ShopItemBtn::LastSelectedItems().empty());
  w.Level().Destroy(w.Find("Shop/Midnight"));
  w.game.Frame(0.02f);
  EXPECT_TRUE(ShopItemBtn::LastSelectedItems().empty());
  w.Enter();
  EXPECT_EQ(ShopItemBtn::LastSelectedItems().at("skin").get(), &w.Item("Classic"));
}

// Content: an item needs its skin, and its price is not below 0.
TEST(ShopItemBtn, ContentRefusesAnItemWithoutASkinOrWithANegativePrice) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  const std::string text = R"({"name": "shop", "objects": [
      {"name": "Free", "components": {"ShopItemBtn": {"skin": "template:SkinClassic"}}},
      {"name": "NoSkin", "components": {"ShopItemBtn": {"price": 10}}},
      {"name": "Negative", "components": {"ShopItemBtn": {"skin": "template:SkinLagoon",
                                                          "price": -1}}}]})";
  EXPECT_FALSE(session->Content().BuildSceneText(text, "shop.json", "", errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("NoSkin"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("skin: an item needs the skin it sells"), std::string::npos);
  EXPECT_NE(errors[1].find("Negative"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("price: -1 is below 0"), std::string::npos);
}

}  // namespace
}  // namespace hw
