// Unlockable buildings: payment, unlock, reveal, the stored amounts.
#include <gtest/gtest.h>

#include "core/Values.h"
#include "support/YardFixture.h"

namespace hw {
namespace {

using test::Yard;

// Copies every integer of one store into another: the program ended and started again.
void Restart(Yard& from, Yard& to) {
  // Keys the target already has are overwritten and its other keys stay. Call this before to.Go(),
  // since buildings read their stored amounts when the scene starts.
  for (const std::string& key : from.Prefs().Keys())
    to.Prefs().SetInt(key, from.Prefs().GetInt(key));
}

// Of a price of 10, four logs are paid and 6 is stored. After the restart eight logs are aboard,
// six are taken and two remain.
TEST(TaskableBuilding, APartialPaymentIsStoredAndTheRestUnlocksAfterARestart) {
  Yard first;
  auto& house = first.AddHouse<CarpentryBuilding>("Carpentry", {{first.wood, 10}});
  first.Go();
  EXPECT_EQ(CarpentryBuilding::Instance(), &house);
  EXPECT_EQ(house.requiredBuildingMaterials[0].amountTxt->Text(), "10");
  first.LoadArrived(4);
  first.Enter(house.carriageTrigger.get());
  first.Run(1);
  EXPECT_EQ(first.OnBoard("Wood"), 0);
  EXPECT_FALSE(house.IsUnlocked());
  // The key is made of the level, the building's type and the kind of material, and the value is
  // what is still owed, not what was paid.
  EXPECT_EQ(first.Prefs().GetInt("L1_CarpentryBuilding_Wood", -1), 6);
  EXPECT_EQ(house.requiredBuildingMaterials[0].amountTxt->Text(), "6");
  // One bounce for each of the four pieces that landed.
  EXPECT_EQ(house.UIAnimator->TriggerCount("Bounce"), 4);
  EXPECT_FALSE(house.unlockAnimator->GetBool("Unlocked"));

  Yard second;
  auto& again = second.AddHouse<CarpentryBuilding>("Carpentry", {{second.wood, 10}});
  // The first yard has to be still alive here, because its store is read directly.
  Restart(first, second);
  second.Go();
  EXPECT_EQ(again.requiredBuildingMaterials[0].amountTxt->Text(), "6");
  EXPECT_TRUE(again.lockedContent->ActiveSelf());
  EXPECT_FALSE(again.unlockedContent->ActiveSelf());
  second.LoadArrived(8);
  second.Enter(again.carriageTrigger.get());
  second.Run(1.5f);
  EXPECT_TRUE(again.IsUnlocked());
  EXPECT_EQ(second.OnBoard("Wood"), 2) << "only the price is taken";
  EXPECT_TRUE(again.unlockAnimator->GetBool("Unlocked"));
  EXPECT_TRUE(again.lockedContent->ActiveSelf()) << "contents switch only at the first frame";
}

// Two numbers run apart during a flight: the stored debt falls at take-off, the label and its
// bounce follow on landing. Ending the game in mid-flight therefore loses no payment.
TEST(TaskableBuilding, APieceCountsWhenItLeavesTheTruckAndShowsWhenItLands) {
  Yard y;
  auto& house = y.AddHouse<BrickFactoryBuilding>("Kiln", {{y.wood, 3}});
  y.Go();
  y.LoadArrived(1);
  y.Enter(house.carriageTrigger.get());
  // Stops at the frame in which the log leaves, while it is still flying. A longer fixed wait
  // could already include the landing.
  ASSERT_TRUE(y.RunUntil([&] { return y.OnBoard("Wood") == 0; }, 0.2f));
  EXPECT_EQ(y.Prefs().GetInt("L1_BrickFactoryBuilding_Wood", -1), 2) << "paid in flight";
  EXPECT_EQ(house.requiredBuildingMaterials[0].amountTxt->Text(), "3");
  EXPECT_EQ(house.UIAnimator->TriggerCount("Bounce"), 0);
  y.Run(0.2f);
  EXPECT_EQ(house.requiredBuildingMaterials[0].amountTxt->Text(), "2");
  EXPECT_EQ(house.UIAnimator->TriggerCount("Bounce"), 1);
}

TEST(TaskableBuilding, WithoutAPriceOrUnlockedByDefaultItNeverTakesPieces) {
  for (bool emptyPrice : {true, false}) {
    Yard y;
    std::vector<std::pair<BuildingMaterial*, int>> price;
    if (!emptyPrice) price.push_back({y.wood, 5});
    auto& house = y.AddHouse<CarpentryBuilding>("Carpentry", price);
    // The two rounds reach the unlocked state differently: first with no price and no default
    // unlock, then with a price of 5 that the default unlock overrides.
    house.defaultUnlocked = !emptyPrice;
    y.Go();
    EXPECT_TRUE(house.IsUnlocked()) << emptyPrice;
    EXPECT_FALSE(house.lockedContent->ActiveSelf()) << emptyPrice;
    EXPECT_TRUE(house.unlockedContent->ActiveSelf()) << emptyPrice;
    EXPECT_TRUE(house.unlockAnimator->GetBool("Unlocked")) << emptyPrice;
    y.LoadArrived(5);
    y.Enter(house.carriageTrigger.get());
    y.Run(1);
    // The truck carries exactly what the second round's price would ask for, so a wrongly charged
    // price would show here.
    EXPECT_EQ(y.OnBoard("Wood"), 5) << emptyPrice;
    EXPECT_FALSE(house.IsLoading()) << emptyPrice;
  }
}

TEST(TaskableBuilding, StoredAmountsAreReadWithinNothingAndThePrice) {
  // Pairs of stored and expected amounts for a price of 10: -5 is raised to 0, 99 is cut to 10,
  // and values in between are kept. An amount of 0 counts as paid, so a negative one unlocks the
  // house too.
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {3, 3}, {99, 10}};
  for (const auto& [stored, read] : cases) {
    Yard y;
    auto& house = y.AddHouse<CarpentryBuilding>("Carpentry", {{y.wood, 10}});
    y.Prefs().SetInt("L1_CarpentryBuilding_Wood", stored);
    y.Go();
    EXPECT_EQ(house.requiredBuildingMaterials[0].Amount(), read) << stored;
    EXPECT_EQ(house.IsUnlocked(), read == 0) << stored;
  }
}

TEST(TaskableBuilding, AKindTheBuildingDoesNotAskForStaysOnTheTruck) {
  Yard y;
  auto& house = y.AddHouse<CarpentryBuilding>("Carpentry", {{y.wood, 10}});
  y.Go();
  y.LoadArrived(4, "Stone");
  y.Enter(house.carriageTrigger.get());
  y.Run(1);
  EXPECT_EQ(y.OnBoard("Stone"), 4);
  // From here on the price entry is called directly, without truck or zone. Its return value tells
  // whether the piece was accepted, and a refused piece must leave the amount alone.
  RequiredBuildingMaterial& entry = house.requiredBuildingMaterials[0];
  EXPECT_FALSE(entry.LoadBuildingMaterial("Stone"));
  EXPECT_EQ(entry.Amount(), 10);
  EXPECT_TRUE(entry.LoadBuildingMaterial("Wood"));
  EXPECT_EQ(entry.Amount(), 9);
  EXPECT_EQ(entry.amountTxt->Text(), "9");
  // With nothing owed even the right kind is refused, which keeps the amount from going below 0.
  entry.SetAmount(0);
  EXPECT_FALSE(entry.LoadBuildingMaterial("Wood")) << "nothing owed";
  EXPECT_EQ(entry.Amount(), 0);
}

// The price lists wood first, so a log goes first although the stone was loaded before it.
TEST(TaskableBuilding, PricesOfSeveralKindsAreEachTakenOnePiecePerPass) {
  Yard y;
  auto& house = y.AddHouse<CarpentryBuilding>("Carpentry", {{y.wood, 2}, {y.stone, 2}});
  y.Go();
  y.LoadArrived(3, "Stone");
  y.LoadArrived(3);
  y.Enter(house.carriageTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.OnBoard("Wood") == 2; }, 0.3f));
  EXPECT_EQ(y.OnBoard("Stone"), 3) << "the stone waits for the wood's landing";
  // Two pieces of each kind are owed and three of each are aboard, so exactly one of each must
  // remain.
  ASSERT_TRUE(y.RunUntil([&] { return house.IsUnlocked(); }, 2));
  EXPECT_EQ(y.OnBoard("Wood"), 1);
  EXPECT_EQ(y.OnBoard("Stone"), 1);
}

TEST(TaskableBuilding, TheRevealIsStoredWithoutALevelNumberAndDrivesTheAnimator) {
  Yard y;
  auto& house = y.AddHouse<UpgradeBuilding>("Station", {{y.wood, 15}});
  house.defaultActive = false;
  y.Go();
  EXPECT_EQ(UpgradeBuilding::Instance(), &house);
  EXPECT_FALSE(house.IsActive());
  EXPECT_FALSE(house.unlockAnimator->GetBool("Active"));
  house.SetIsActive(true);
  EXPECT_TRUE(house.unlockAnimator->GetBool("Active"));
  // Unlike the L1_ keys of the amounts, this key carries no level, so a building revealed once
  // stays revealed in later levels.
  EXPECT_EQ(y.Prefs().GetInt("UpgradeBuilding_Active", -1), 1);
  LevelNumber::SetValue(LevelNumber::Value() + 1);  // the next level reads the same reveal
  EXPECT_TRUE(house.IsActive());
  // Written straight into the store, bypassing SetIsActive, to show that the house keeps no copy
  // of its own.
  y.Prefs().SetInt("UpgradeBuilding_Active", 0);
  EXPECT_FALSE(house.IsActive()) << "read from the store each time";
}

TEST(TaskableBuilding, TheContentCheckAllowsOneEntryPerKind) {
  Yard y;
  auto& house =
      y.AddHouse<CarpentryBuilding>("Carpentry", {{y.wood, 5}, {y.stone, 1}, {y.wood, 5}});
  // Index 3 is an entry with no material. Together with the second wood at index 2 it makes two
  // problems, reported in the order of the entries; the first wood at index 0 is not reported.
  house.requiredBuildingMaterials.push_back({});
  std::vector<std::string> problems;
  house.CheckContent(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("requiredBuildingMaterials[2].buildingMaterial"), std::string::npos);
  EXPECT_NE(problems[0].find("'Wood'"), std::string::npos);
  EXPECT_NE(problems[1].find("requiredBuildingMaterials[3].buildingMaterial"), std::string::npos);
}

// A house not yet revealed is not there for the player: a truck standing in its zone with the
// price on board pays nothing. Revealed while the truck stands there, it takes the price.
TEST(TaskableBuilding, AHiddenHouseTakesNoPaymentUntilItIsRevealed) {
  Yard y;
  auto& house = y.AddHouse<CarpentryBuilding>("Carpentry", {{y.wood, 5}});
  // Has to be set before Go() so that the house starts hidden, with its price of 5 still unpaid.
  house.defaultActive = false;
  y.Go();
  EXPECT_FALSE(house.unlockAnimator->GetBool("Active"));
  y.LoadArrived(8);
  y.Enter(house.carriageTrigger.get());
  y.Run(1);
  EXPECT_EQ(y.OnBoard("Wood"), 8);
  EXPECT_EQ(house.requiredBuildingMaterials[0].Amount(), 5);
  EXPECT_EQ(house.UIAnimator->TriggerCount("Bounce"), 0);
  // The truck has not moved. Unlike a factory, which waits for the next entry, the house starts
  // taking its price from a truck already standing in the zone.
  house.SetIsActive(true);
  ASSERT_TRUE(y.RunUntil([&] { return house.IsUnlocked(); }, 2));
  // 8 aboard - 5 for the price = 3: the second spent waiting while the house was hidden cost
  // nothing.
  EXPECT_EQ(y.OnBoard("Wood"), 3);
}

}  // namespace
}  // namespace hw
