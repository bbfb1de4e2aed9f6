// The upgrade station and its panel: opening, purchases, maxima, not enough wood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/AudioClip.h"
#include "platform/ui/RectTransform.h"
#include "support/SpineFixture.h"
#include "support/YardFixture.h"

namespace hw {
namespace {

using test::Yard;

// Both pointers refer to components in the Yard's building scene and own nothing, so a Station
// must not be used after its Yard is gone.
struct Station {
  UpgradeBuilding* house = nullptr;
  UpgradeBuildingPanel* panel = nullptr;
};

// An upgrade station (unlocked unless a price is given) and its panel "Panel" with the three
// buttons, their price texts and the content block.
Station AddStation(Yard& y, std::vector<std::pair<BuildingMaterial*, int>> price = {}) {
  Station s;
  s.house = &y.AddHouse<UpgradeBuilding>("Station", price);
  Scene& scene = *y.building;
  GameObject& root = scene.CreateObject("Panel");
  s.panel = root.AddComponent<UpgradeBuildingPanel>();
  GameObject& content = scene.CreateObject("Content", &root.transform());
  // Only the content block starts inactive. The panel component sits on the parent object, which
  // stays active.
  content.SetActive(false);
  s.panel->content = &content;
  // Each row holds the addresses of two panel fields, so the loop below can fill the button and
  // its price text through them. Row i goes with names[i], so the two lists must keep the same
  // order.
  const std::pair<Ref<UiButton>*, Ref<UiText>*> buttons[] = {
      {&s.panel->addTrailerBtn, &s.panel->trailersPriceTxt},
      {&s.panel->moreCapacityBtn, &s.panel->moreCapacityPriceTxt},
      {&s.panel->morePowerBtn, &s.panel->morePowerPriceTxt}};
  const char* names[] = {"Trailer", "Capacity", "Power"};
  for (int i = 0; i < 3; ++i) {
    GameObject& b = scene.CreateObject(names[i], &content.transform());
    *buttons[i].first = b.AddComponent<UiButton>();
    *buttons[i].second = scene.CreateObject("Price", &b.transform()).AddComponent<UiText>();
  }
  // The log counts in the tests are worked out from these prices, for example 25 logs less a
  // trailer at 20 leaves 5. Changing a price here means reworking those numbers.
  s.panel->trailerPrice = 20;
  s.panel->moreCapacityPrice = 15;
  s.panel->morePowerPrice = 20;
  return s;
}

bool Shown(const Station& s) {
  return s.panel->Shown();
}

// The default truck has two trailers of 15 places, so 25 logs fit. The trailer costs 20, which
// leaves 5 logs, and the third trailer raises the places from 30 to 45.
TEST(UpgradeBuildingPanel, ATrailerTakesTheLastLoadedWoodAndReLaysTheRest) {
  Yard y;
  Station s = AddStation(y);
  y.Go();
  EXPECT_EQ(s.panel->trailersPriceTxt->Text(), "20");
  EXPECT_EQ(s.panel->morePowerPriceTxt->Text(), "20");
  std::vector<BuildingMaterial*> logs = y.LoadArrived(25);
  ASSERT_EQ(logs.size(), 25u);
  // Refs are taken before the purchase because a Ref turns false once its log is destroyed. The
  // raw pointers in logs could not tell that.
  std::vector<Ref<BuildingMaterial>> refs(logs.begin(), logs.end());
  y.Enter(s.house->carriageTrigger.get());
  EXPECT_TRUE(Shown(s));
  s.panel->AddTrailer();
  y.game.Frame(0.02f);
  EXPECT_EQ(TruckSpecs::TrailersCount(), 3);
  EXPECT_EQ(y.OnBoard("Wood"), 5);
  EXPECT_EQ(Woods::Value(), 5);
  // Payment comes off the end of the load: logs 5 to 24 are gone and logs 0 to 4 survive.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(static_cast<bool>(refs[i]), i < 5) << "log " << i;
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(refs[i]->GetStackPos(), y.truck->StackPoses()[i].get()) << "re-laid from the first";
  EXPECT_EQ(y.truck->StackPoses().size(), 45u) << "three trailers of 15";
  EXPECT_EQ(y.truckAnimator->TriggerCount("AddTruck"), 1);
  ASSERT_EQ(y.GetAnalytics().design.size(), 1u);
  EXPECT_EQ(y.GetAnalytics().design[0].name, "Upgrade_Truck");
  EXPECT_FLOAT_EQ(y.GetAnalytics().design[0].value, 3.0f);
  EXPECT_FALSE(s.panel->addTrailerBtn->gameObject().ActiveSelf()) << "three is the maximum";
  s.panel->AddTrailer();
  EXPECT_EQ(TruckSpecs::TrailersCount(), 3);
  EXPECT_EQ(y.GetAnalytics().design.size(), 1u);
}

// The yard starts with 2 trailers of 30 places and blade power 0, so 40 logs fit. One capacity
// step costs 15 and leaves 25 logs, which the later steps build on.
TEST(UpgradeBuildingPanel, CapacityStopsAtItsMaximumAndItsButtonHides) {
  Yard y({2, 30, 0});
  // The maximum is lowered so that a single purchase runs into it: 30 + 20 would give 50, but the
  // result must be 40.
  y.assets.truckSpecs->maxTrailersCapacity = 40;
  Station s = AddStation(y);
  y.Go();
  y.LoadArrived(40);
  y.Enter(s.house->carriageTrigger.get());
  EXPECT_TRUE(s.panel->moreCapacityBtn->gameObject().ActiveSelf());
  s.panel->MoreCapacity();
  EXPECT_EQ(TruckSpecs::TrailersCapacity(), 40) << "20 more, capped at the maximum";
  EXPECT_EQ(y.OnBoard("Wood"), 25);
  EXPECT_FALSE(s.panel->moreCapacityBtn->gameObject().ActiveSelf());
  ASSERT_EQ(y.GetAnalytics().design.size(), 1u);
  EXPECT_EQ(y.GetAnalytics().design[0].name, "Upgrade_Capacity");
  EXPECT_FLOAT_EQ(y.GetAnalytics().design[0].value, 40.0f);
  // The 25 logs would cover the price of 15, so it is the maximum alone that stops this purchase.
  s.panel->MoreCapacity();
  EXPECT_EQ(y.OnBoard("Wood"), 25) << "at the maximum nothing is bought";
  EXPECT_EQ(TruckSpecs::TrailersCapacity(), 40);

  // The first call pays 20 of the 25 logs. The second finds only 5 and is refused, so the power
  // rises by one and not by two.
  s.panel->MorePower();
  s.panel->MorePower();
  EXPECT_EQ(TruckSpecs::BladesPower(), 1) << "wood for one";
  // The 5 logs left become 25 again, which pays for the second power step and leaves 5. That step
  // reaches the maximum, so the button hides.
  y.LoadArrived(20);
  s.panel->MorePower();
  EXPECT_EQ(TruckSpecs::BladesPower(), 2);
  EXPECT_FALSE(s.panel->morePowerBtn->gameObject().ActiveSelf());
  // Again 25 logs are on board, enough for the price of 20. The count must still be 25 after the
  // call, which shows that the maximum blocks payment too.
  y.LoadArrived(20);
  s.panel->MorePower();
  EXPECT_EQ(TruckSpecs::BladesPower(), 2);
  EXPECT_EQ(y.OnBoard("Wood"), 25);
}

// Ten logs are fewer than the cheapest price of 15, so all three purchases are refused. Each case
// gets a fresh yard, because trigger counts, toast text and analytics would otherwise carry over.
TEST(UpgradeBuildingPanel, TooLittleWoodBouncesTheTruckShowsTheToastAndPaysNothing) {
  struct Case {
    // A pointer to the panel method lets one loop body run every purchase. Trailer and capacity
    // share the truck's bounce trigger, while power has the blade's own.
    void (UpgradeBuildingPanel::*buy)();
    const char* trigger;
  };
  const Case cases[] = {{&UpgradeBuildingPanel::AddTrailer, "AddTruck"},
                        {&UpgradeBuildingPanel::MoreCapacity, "AddTruck"},
                        {&UpgradeBuildingPanel::MorePower, "BladeBounce"}};
  for (const Case& c : cases) {
    Yard y;
    Station s = AddStation(y);
    y.Go();
    y.LoadArrived(10);
    (s.panel->*c.buy)();
    y.game.Frame(0.02f);
    EXPECT_EQ(y.truckAnimator->TriggerCount(c.trigger), 1) << c.trigger;
    EXPECT_EQ(y.toastText->Text(), "Not Enough Wood");
    EXPECT_EQ(y.OnBoard("Wood"), 10);
    // These are the yard's starting specs: two trailers, 15 places each, blade power 0. A refusal
    // must leave them as they were and also write no saved specs.
    EXPECT_EQ(y.assets.truckSpecs->value(), (TruckSpecsData{2, 15, 0}));
    EXPECT_TRUE(y.GetAnalytics().design.empty());
    EXPECT_FALSE(y.Prefs().HasKey("L1_TruckSpecs"));
  }
}

// A refusal buzzes and shakes the button that was pressed; a purchase chimes and vibrates.
TEST(UpgradeBuildingPanel, ARefusalBuzzesAndShakesItsButtonAndAPurchaseChimesAndVibrates) {
  Yard y;
  Station s = AddStation(y);
  AudioPlayer* player = y.building->Find("Sound")->GetComponent<AudioPlayer>();
  player->refusalAudioClip = test::AddAsset<AudioClip>(y.game, "Buzz");
  player->purchaseAudioClip = test::AddAsset<AudioClip>(y.game, "Chime");
  // The shake is read from the button's anchored position, so the button needs a RectTransform,
  // which AddStation does not give it.
  auto* power = s.panel->morePowerBtn->gameObject().AddComponent<RectTransform>();
  y.Go();
  // Sixteen logs fall between the two prices: too few for power at 20, enough for capacity at 15.
  // One load therefore gives a refusal and then a purchase.
  y.LoadArrived(16);
  s.panel->MorePower();  // 20: too little
  // The largest offset over five frames is kept, since a swinging button can be near its resting
  // place in any single frame.
  float swing = 0;
  for (int i = 0; i < 5; ++i) {
    y.game.Frame(0.02f);
    swing = std::max(swing, std::abs(power->AnchoredPosition().x));
  }
  EXPECT_GT(swing, 1.0f) << "the pressed button shakes";
  EXPECT_EQ(y.GetAudio().played, std::vector<std::string>{"Buzz"});
  auto& haptics = static_cast<RecordingHaptics&>(y.game.GetHaptics());
  EXPECT_TRUE(haptics.vibrations.empty()) << "nothing bought, nothing felt";
  s.panel->MoreCapacity();  // 15: paid
  EXPECT_EQ(y.GetAudio().played, (std::vector<std::string>{"Buzz", "Chime"}));
  EXPECT_EQ(haptics.vibrations, std::vector<int>{Vibration::kPurchaseMs});
}

// The price of 20 is checked against the 10 logs on the truck and not against the counter's 30.
// The blade's bounce shows that the call ended as a refusal.
TEST(UpgradeBuildingPanel, APurchaseNeedsItsPriceInWoodOnTheTruck) {
  Yard y;
  Station s = AddStation(y);
  y.Go();
  y.LoadArrived(10);
  Woods::SetValue(30);  // the counter says more than the truck carries
  s.panel->MorePower();
  EXPECT_EQ(TruckSpecs::BladesPower(), 0);
  EXPECT_EQ(y.OnBoard("Wood"), 10);
  EXPECT_EQ(y.truckAnimator->TriggerCount("BladeBounce"), 1);
}

TEST(UpgradeBuildingPanel, ShowingThePanelHidesTheButtonsOfSpecsAlreadyAtTheirMaximum) {
  // All three specs start at their maximum, so the buttons must already be hidden when the panel
  // first opens, without a purchase to trigger it.
  Yard y({3, 55, 2});
  Station s = AddStation(y);
  y.Go();
  y.Enter(s.house->carriageTrigger.get());
  ASSERT_TRUE(Shown(s));
  EXPECT_FALSE(s.panel->addTrailerBtn->gameObject().ActiveSelf());
  EXPECT_FALSE(s.panel->moreCapacityBtn->gameObject().ActiveSelf());
  EXPECT_FALSE(s.panel->morePowerBtn->gameObject().ActiveSelf());
}

TEST(UpgradeBuildingPanel, ThePanelOpensWhileTheTruckIsInsideAndClosesAtTheLastExit) {
  Yard y;
  Station s = AddStation(y);
  y.Go();
  // Two colliders enter, so the count goes 2, 1, 0 over the two exits and the panel closes only at
  // 0.
  y.Enter(s.house->carriageTrigger.get(), 2);
  EXPECT_TRUE(Shown(s));
  EXPECT_TRUE(y.assets.upgradePanel->Active());
  y.Leave(s.house->carriageTrigger.get());
  EXPECT_TRUE(Shown(s)) << "one collider is still inside";
  y.Leave(s.house->carriageTrigger.get());
  EXPECT_FALSE(Shown(s)) << "the last collider to leave closes it";
  y.Enter(s.house->carriageTrigger.get());
  EXPECT_TRUE(Shown(s));
  // Close works while a collider is still counted inside, and it switches off the panel event
  // along with the panel.
  s.panel->Close();
  EXPECT_FALSE(Shown(s));
  EXPECT_FALSE(y.assets.upgradePanel->Active());
}

// Payment and unlocking are separate moments. The truck leaves, or stays, between them, and the
// panel must follow where the truck is when the unlock comes.
TEST(UpgradeBuildingPanel, TheUnlockOpensThePanelOnlyWhileTheTruckIsStillThere) {
  for (bool stays : {true, false}) {
    Yard y;
    Station s = AddStation(y, {{y.wood, 1}});
    y.Go();
    y.LoadArrived(1);
    y.Enter(s.house->carriageTrigger.get());
    EXPECT_FALSE(Shown(s)) << "locked";
    // The log has left the truck here but the station is not open yet, which is the gap in which
    // the truck may drive off.
    ASSERT_TRUE(y.RunUntil([&] { return y.OnBoard("Wood") == 0; }, 0.2f));
    if (!stays) y.Leave(s.house->carriageTrigger.get());
    ASSERT_TRUE(y.RunUntil([&] { return s.house->unlockAnimator->GetBool("Unlocked"); }, 1));
    EXPECT_EQ(Shown(s), stays) << stays;
  }
}

// An unlocked station not yet revealed opens no panel for the truck that drives in.
TEST(UpgradeBuildingPanel, AHiddenStationOpensNoPanel) {
  Yard y;
  Station s = AddStation(y);
  // Set before Go, so the station is already hidden when the yard starts.
  s.house->defaultActive = false;
  y.Go();
  y.Enter(s.house->carriageTrigger.get());
  EXPECT_FALSE(Shown(s));
  // The truck leaves before the station is revealed, so the panel opens through a new entry and
  // not through the reveal itself.
  y.Leave(s.house->carriageTrigger.get());
  s.house->SetIsActive(true);
  y.Enter(s.house->carriageTrigger.get());
  EXPECT_TRUE(Shown(s));
}

}  // namespace
}  // namespace hw
