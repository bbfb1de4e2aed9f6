// Levels played through the shipped content by the scripts in tests/scenarios/, as a tester
// plays them: the player's store in a data directory, pointer input at 60 frames per second.
// The truck fills itself by driving its blade into the trees.
#include <gtest/gtest.h>

#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/ScriptedPlay.h"
#include "buildings/TaskableBuilding.h"
#include "platform/physics/BoxCollider.h"
#include "support/TempDir.h"

namespace hw {
namespace {

using test::ScriptedPlay;
using test::TempDir;

constexpr int kLevelRuns = 23;       // both scripts: the level has started, the finger goes down
constexpr int kCabinFilled = 1000;   // clearing_cabin.jsonl: 30 logs on board by frame 917
constexpr int kSawmillFilled = 900;  // sawmill_barn.jsonl: 28 logs by frame 837
constexpr int kFiveSeconds = 300;    // frames
// The carpentry revealed in an earlier session: these scripts stop short of a full truck, the
// moment its tutorial reveals it in a new player's first visit.
const std::vector<std::pair<std::string, int>> kCarpentryRevealed = {
    {"CarpentryBuilding_Active", 1}};

Building* Site(ScriptedPlay& play, const std::string& name) {
  GameObject* o = play.Find("Level/Sites/" + name);
  return o ? o->GetComponent<Building>() : nullptr;
}

bool VictoryShown(ScriptedPlay& play) {
  GameObject* content = play.Find("Screens/Victory/Content");
  return content && content->ActiveInHierarchy();
}

// Trees of the jungle standing cut (their visual hidden).
int CutTrees(ScriptedPlay& play) {
  int cut = 0;
  if (GameObject* jungle = play.Find("Jungle"))
    for (Transform* tree : jungle->transform().Children())
      if (GameObject* visual = play.Find("Jungle/" + tree->gameObject().Name() + "/Skin/Visual"))
        cut += !visual->ActiveSelf();
  return cut;
}

// Frames until the truck carries `logs` logs with none in the air and no cut under way.
bool FillsUpTo(ScriptedPlay& play, int logs, int limit) {
  return play.RunUntil(
      [&] { return play.Truck()->MaterialStackCount("Wood") == logs && !play.Truck()->IsBusy(); },
      limit);
}

int FilledSlots(const Building& site) {
  int filled = 0;
  for (const Ref<GameObject>& slot : site.woodsTransforms) filled += slot->ActiveSelf();
  return filled;
}

TEST(BuildingsScenario, ClearingPlayedByDragsCompletesTheCabinAndShowsTheVictory) {
  TempDir dir;
  ScriptedPlay play(dir.Path(), "boot", "clearing_cabin.jsonl");
  ASSERT_TRUE(play.Ok());
  play.RunTo(kLevelRuns);
  ASSERT_EQ(play.GetScene().Name(), "clearing");
  Building* cabin = Site(play, "Cabin");
  ASSERT_NE(cabin, nullptr);
  ASSERT_TRUE(FillsUpTo(play, 30, kCabinFilled - kLevelRuns)) << "a full truck";
  EXPECT_EQ(CutTrees(play), 15) << "two logs a tree";
  EXPECT_EQ(cabin->RemainedWoods(), 30) << "filled before the Cabin's yard";
  const glm::vec3 grove = play.Truck()->transform().Position();
  EXPECT_LT(grove.x, -1.5f) << "off the lane, by the trees";
  ASSERT_TRUE(play.RunUntil([&] { return cabin->RemainedMaterials() == 0; }, 600));
  EXPECT_EQ(play.Truck()->MaterialStackCount("Wood"), 0);
  EXPECT_TRUE(play.RunUntil([&] { return cabin->Completed(); }, 120));
  const int completed = play.Frame();
  EXPECT_TRUE(play.RunUntil([&] { return play.Prefs().GetInt("RLN") == 2; }, 2))
      << "raised in the next frame";
  EXPECT_EQ(play.Prefs().GetInt("1_Cabin"), 1);
  EXPECT_TRUE(play.Find("Level/Sites/Cabin/Completed")->ActiveSelf());
  ASSERT_TRUE(play.RunUntil([&] { return VictoryShown(play); }, kFiveSeconds + 30));
  EXPECT_NEAR(play.Frame() - completed, kFiveSeconds, 3) << "5 s after the win";
}

TEST(BuildingsScenario, RestartingMidDeliveryKeepsWhatTheCabinReceived) {
  TempDir dir;
  int received = 0;
  {
    ScriptedPlay play(dir.Path(), "boot", "clearing_cabin.jsonl");
    ASSERT_TRUE(play.Ok());
    play.RunTo(kLevelRuns);
    Building* cabin = Site(play, "Cabin");
    ASSERT_NE(cabin, nullptr);
    ASSERT_TRUE(FillsUpTo(play, 30, kCabinFilled - kLevelRuns));
    ASSERT_TRUE(play.RunUntil([&] { return cabin->RemainedWoods() <= 18; }, 600));
    play.RunTo(play.Frame() + 3);  // the game ends with flights in the air
    EXPECT_GT(cabin->BuildingAnimationsCounter, 0);
    received = 30 - cabin->RemainedWoods();
  }
  ASSERT_GE(received, 12);
  ScriptedPlay again(dir.Path(), "boot", "clearing_cabin.jsonl");
  ASSERT_TRUE(again.Ok());
  again.RunTo(kLevelRuns);
  Building* cabin = Site(again, "Cabin");
  ASSERT_NE(cabin, nullptr);
  EXPECT_EQ(cabin->RemainedWoods(), 30 - received);
  EXPECT_EQ(cabin->lastWoodIndex, received);
  EXPECT_EQ(FilledSlots(*cabin), received) << "every piece counted shows in its slot";
  EXPECT_EQ(cabin->logsTxt->Text(), std::to_string(30 - received));
  ASSERT_TRUE(FillsUpTo(again, 30, kCabinFilled - kLevelRuns)) << "the jungle is whole again";
  ASSERT_TRUE(again.RunUntil([&] { return cabin->Completed(); }, 900));
  EXPECT_TRUE(again.RunUntil([&] { return again.Prefs().GetInt("RLN") == 2; }, 2));
  EXPECT_EQ(again.Truck()->MaterialStackCount("Wood"), received) << "it took only what it lacked";
}

TEST(BuildingsScenario, SawmillUnlocksAndRunsTheCarpentryAndCompletesTheBarn) {
  TempDir dir;
  ScriptedPlay play(dir.Path(), "sawmill", "sawmill_barn.jsonl", kCarpentryRevealed);
  ASSERT_TRUE(play.Ok());
  play.RunTo(kLevelRuns);
  CarpentryBuilding* house = CarpentryBuilding::Instance();
  CarpentryFactory* carpentry = play.GetScene().FindObjectOfType<CarpentryFactory>(true);
  Building* barn = Site(play, "Barn");
  ASSERT_TRUE(house && carpentry && barn);
  ASSERT_TRUE(FillsUpTo(play, 28, kSawmillFilled - kLevelRuns));
  EXPECT_EQ(CutTrees(play), 14) << "two logs a tree";
  ASSERT_TRUE(play.RunUntil([&] { return barn->RemainedWoods() == 0; }, 600));
  EXPECT_EQ(barn->RemainedWoodPlanks(), 12);
  ASSERT_TRUE(play.RunUntil([&] { return house->IsUnlocked(); }, 900));
  EXPECT_EQ(play.Prefs().GetInt("L1_CarpentryBuilding_Wood", -1), 0);
  EXPECT_EQ(play.Truck()->MaterialStackCount("Wood"), 12);
  ASSERT_TRUE(play.RunUntil([&] { return play.Truck()->MaterialStackCount("Wood") == 0; }, 600));
  EXPECT_GT(carpentry->LoadedMaterialsCount() + carpentry->ProducedMaterialsCount(), 0);
  ASSERT_TRUE(
      play.RunUntil([&] { return play.Truck()->MaterialStackCount("WoodPlank") == 12; }, 1200));
  ASSERT_TRUE(play.RunUntil([&] { return barn->Completed(); }, 900));
  EXPECT_TRUE(play.RunUntil([&] { return play.Prefs().GetInt("RLN") == 2; }, 2));
  EXPECT_EQ(carpentry->LoadedMaterialsCount() + carpentry->ProducedMaterialsCount(), 0);
}

// How far the blade's box lies past the far side of the output pad, along the pad's depth
// (negative: it reaches into the pad).
float BladeOutOfPad(ScriptedPlay& play, const CarriageTrigger& pad) {
  const GameObject* blade = play.Find("Truck/Body/BladeBody");
  const auto* bladeBox = blade ? blade->GetComponent<BoxCollider>() : nullptr;
  const auto* padBox = pad.gameObject().GetComponent<BoxCollider>();
  if (!bladeBox || !padBox) return -1e9f;
  const glm::vec3 at = pad.transform().InverseTransformPoint(blade->transform().Position());
  return at.z - 0.5f * bladeBox->Size().z - (padBox->Center().z + 0.5f * padBox->Size().z);
}

// The truck stands on the carpentry's output pad with its blade poking out at the far side:
// the pad still hands it every plank, as the body and the trailers stand on it.
TEST(BuildingsScenario, TheOutputPadServesATruckWhoseBladePokesOut) {
  TempDir dir;
  ScriptedPlay play(dir.Path(), "sawmill", "sawmill_release_blade_out.jsonl", kCarpentryRevealed);
  ASSERT_TRUE(play.Ok());
  constexpr int kParked = 1640;  // the lift at 1634, the truck standing
  play.RunTo(kParked);
  CarpentryFactory* carpentry = play.GetScene().FindObjectOfType<CarpentryFactory>(true);
  ASSERT_TRUE(carpentry && carpentry->releaseTrigger);
  const CarriageTrigger& pad = *carpentry->releaseTrigger;
  const int planks = play.Truck()->MaterialStackCount("WoodPlank");
  EXPECT_LT(planks, 12) << "the wait has only begun";
  EXPECT_GT(BladeOutOfPad(play, pad), 0.0f) << "the blade is wholly past the pad";
  EXPECT_TRUE(carpentry->IsReleasing());
  EXPECT_TRUE(play.RunUntil(
      [&] {
        EXPECT_GT(BladeOutOfPad(play, pad), 0.0f) << "parked at frame " << play.Frame();
        return play.Truck()->MaterialStackCount("WoodPlank") == 12;
      },
      600))
      << "the planks stopped at " << play.Truck()->MaterialStackCount("WoodPlank");
}

}  // namespace
}  // namespace hw
