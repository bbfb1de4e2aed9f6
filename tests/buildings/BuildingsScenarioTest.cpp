// Levels played through the shipped content by the scripts in tests/scenarios/, as a tester
// plays them: the player's store in a data directory, pointer input at 60 frames per second.
// Cutting is stood in for (ScriptedPlay::LoadPieces) at the frame where a script has driven
// the truck into the grove and lifted the finger.
#include <gtest/gtest.h>

#include "buildings/Building.h"
#include "buildings/FactoryBuilding.h"
#include "buildings/ScriptedPlay.h"
#include "buildings/TaskableBuilding.h"
#include "support/TempDir.h"

namespace hw {
namespace {

using test::ScriptedPlay;
using test::TempDir;

// Frame count handed to RunTo. The script drives the truck in real frames, so a change to the
// recorded drive moves the frame at which LoadPieces may be called, and this number has to move
// with it.
constexpr int kClearingGrove = 115;  // clearing_cabin.jsonl: the truck waits in the grove
constexpr int kSawmillGrove = 114;   // sawmill_barn.jsonl
// 5 s x 60 frames per second = 300, matching ScriptedPlay::kDt.
constexpr int kFiveSeconds = 300;    // frames

// Gives null both when the path finds no object and when GetComponent finds no Building, so
// callers assert the pointer before using it.
Building* Site(ScriptedPlay& play, const std::string& name) {
  GameObject* o = play.Find("Level/Sites/" + name);
  return o ? o->GetComponent<Building>() : nullptr;
}

// Absent content counts as not shown. ActiveInHierarchy is asked rather than ActiveSelf, so
// content that is itself switched on under a switched-off screen does not count either.
bool VictoryShown(ScriptedPlay& play) {
  GameObject* content = play.Find("Screens/Victory/Content");
  return content && content->ActiveInHierarchy();
}

// Each ActiveSelf() adds 0 or 1. The slots are dereferenced without a check, so every entry of
// woodsTransforms has to be set.
int FilledSlots(const Building& site) {
  int filled = 0;
  for (const Ref<GameObject>& slot : site.woodsTransforms) filled += slot->ActiveSelf();
  return filled;
}

TEST(BuildingsScenario, ClearingPlayedByDragsCompletesTheCabinAndShowsTheVictory) {
  TempDir dir;
  ScriptedPlay play(dir.Path(), "boot", "clearing_cabin.jsonl");
  ASSERT_TRUE(play.Ok());
  play.RunTo(kClearingGrove);
  ASSERT_EQ(play.GetScene().Name(), "clearing");
  Building* cabin = Site(play, "Cabin");
  ASSERT_NE(cabin, nullptr);
  const glm::vec3 grove = play.Truck()->transform().Position();
  EXPECT_LT(grove.x, -1.5f) << "off the lane, by the trees";
  ASSERT_EQ(play.LoadPieces("WoodPiece", 30), 30) << "a full truck";
  ASSERT_TRUE(play.RunUntil([&] { return cabin->RemainedMaterials() == 0; }, 600));
  EXPECT_EQ(play.Truck()->MaterialStackCount("Wood"), 0);
  EXPECT_TRUE(play.RunUntil([&] { return cabin->Completed(); }, 120));
  // Taken before any further frame runs, because the wait for the victory screen is measured from
  // here and not from the end of the RLN check below.
  const int completed = play.Frame();
  EXPECT_TRUE(play.RunUntil([&] { return play.Prefs().GetInt("RLN") == 2; }, 2))
      << "raised in the next frame";
  EXPECT_EQ(play.Prefs().GetInt("1_Cabin"), 1);
  EXPECT_TRUE(play.Find("Level/Sites/Cabin/Completed")->ActiveSelf());
  // The limit leaves 30 frames beyond the expected 300, so a late screen fails the closer check
  // below with its real frame number instead of just timing out.
  ASSERT_TRUE(play.RunUntil([&] { return VictoryShown(play); }, kFiveSeconds + 30));
  // A tolerance of 3 frames is 0.05 s at this frame rate.
  EXPECT_NEAR(play.Frame() - completed, kFiveSeconds, 3) << "5 s after the win";
}

TEST(BuildingsScenario, RestartingMidDeliveryKeepsWhatTheCabinReceived) {
  TempDir dir;
  int received = 0;
  {
    // The inner scope destroys this session before the second one opens the same data directory.
    // Only what reached the store carries over.
    ScriptedPlay play(dir.Path(), "boot", "clearing_cabin.jsonl");
    ASSERT_TRUE(play.Ok());
    play.RunTo(kClearingGrove);
    ASSERT_EQ(play.LoadPieces("WoodPiece", 30), 30);
    Building* cabin = Site(play, "Cabin");
    // Stopping at 18 or fewer still owed means at least 30 - 18 = 12 pieces are counted, which is
    // the bound asserted after the scope.
    ASSERT_TRUE(play.RunUntil([&] { return cabin->RemainedWoods() <= 18; }, 600));
    play.RunTo(play.Frame() + 3);  // the game ends with flights in the air
    EXPECT_GT(cabin->BuildingAnimationsCounter, 0);
    // Read after the three extra frames, since more pieces may have been counted in them. The
    // restarted game is compared with this number, not with 12.
    received = 30 - cabin->RemainedWoods();
  }
  ASSERT_GE(received, 12);
  ScriptedPlay again(dir.Path(), "boot", "clearing_cabin.jsonl");
  ASSERT_TRUE(again.Ok());
  // The new session counts frames from 0 and replays the script from its beginning, so the truck
  // has to be driven to the grove again.
  again.RunTo(kClearingGrove);
  Building* cabin = Site(again, "Cabin");
  ASSERT_NE(cabin, nullptr);
  EXPECT_EQ(cabin->RemainedWoods(), 30 - received);
  EXPECT_EQ(cabin->lastWoodIndex, received);
  EXPECT_EQ(FilledSlots(*cabin), received) << "every piece counted shows in its slot";
  EXPECT_EQ(cabin->logsTxt->Text(), std::to_string(30 - received));
  // Only the rest is loaded. With 12 received, for example, 18 pieces must be enough to complete
  // the cabin, which proves that nothing is asked for twice.
  ASSERT_EQ(again.LoadPieces("WoodPiece", 30 - received), 30 - received);
  ASSERT_TRUE(again.RunUntil([&] { return cabin->Completed(); }, 900));
  EXPECT_TRUE(again.RunUntil([&] { return again.Prefs().GetInt("RLN") == 2; }, 2));
}

// Follows the material through the whole chain: 28 logs go aboard, the barn and the carpentry's
// price use up 16 between them, and the other 12 become the 12 planks the barn still needs.
TEST(BuildingsScenario, SawmillUnlocksAndRunsTheCarpentryAndCompletesTheBarn) {
  TempDir dir;
  ScriptedPlay play(dir.Path(), "sawmill", "sawmill_barn.jsonl");
  ASSERT_TRUE(play.Ok());
  play.RunTo(kSawmillGrove);
  CarpentryBuilding* house = CarpentryBuilding::Instance();
  CarpentryFactory* carpentry = play.GetScene().FindObjectOfType<CarpentryFactory>(true);
  Building* barn = Site(play, "Barn");
  ASSERT_TRUE(house && carpentry && barn);
  ASSERT_EQ(play.LoadPieces("WoodPiece", 28), 28);
  ASSERT_TRUE(play.RunUntil([&] { return barn->RemainedWoods() == 0; }, 600));
  EXPECT_EQ(barn->RemainedWoodPlanks(), 12);
  ASSERT_TRUE(play.RunUntil([&] { return house->IsUnlocked(); }, 900));
  // The default of -1 tells a stored 0, meaning paid in full, from a key that was never written.
  EXPECT_EQ(play.Prefs().GetInt("L1_CarpentryBuilding_Wood", -1), 0);
  EXPECT_EQ(play.Truck()->MaterialStackCount("Wood"), 12);
  ASSERT_TRUE(play.RunUntil([&] { return play.Truck()->MaterialStackCount("Wood") == 0; }, 600));
  // Some logs may still be waiting while others are already planks, so only the sum of both piles
  // is checked here.
  EXPECT_GT(carpentry->LoadedMaterialsCount() + carpentry->ProducedMaterialsCount(), 0);
  ASSERT_TRUE(
      play.RunUntil([&] { return play.Truck()->MaterialStackCount("WoodPlank") == 12; }, 1200));
  ASSERT_TRUE(play.RunUntil([&] { return barn->Completed(); }, 900));
  EXPECT_TRUE(play.RunUntil([&] { return play.Prefs().GetInt("RLN") == 2; }, 2));
  // Twelve logs went in and twelve planks came out, so neither pile may hold a leftover.
  EXPECT_EQ(carpentry->LoadedMaterialsCount() + carpentry->ProducedMaterialsCount(), 0);
}

}  // namespace
}  // namespace hw
