// Factories: loading, production, release and their zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buildings/Factory.h"
#include "core/Feedback.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/render/AudioClip.h"
#include "support/SpineFixture.h"
#include "support/YardFixture.h"

namespace hw {
namespace {

using test::Yard;

// Plain pointers to the two objects a Yard has made, so a Carpentry must not be used after its
// Yard is gone.
struct Carpentry {
  CarpentryBuilding* house = nullptr;
  CarpentryFactory* factory = nullptr;
};

// An unlocked carpentry (no price unless one is given) with grids of the given sizes.
Carpentry AddCarpentry(Yard& y, int inputCells, int outputCells,
                       std::vector<std::pair<BuildingMaterial*, int>> price = {}) {
  Carpentry c;
  // The house comes first because the factory is handed a pointer to it; whether the factory works
  // depends on the house being unlocked and revealed.
  c.house = &y.AddHouse<CarpentryBuilding>("CarpentryHouse", price);
  c.factory = &y.AddFactory<CarpentryFactory>("Carpentry", c.house, y.wood, y.plank, inputCells,
                                              outputCells);
  return c;
}

// Follows five logs through the factory: they land in cells 0 to 4, then one pass per second takes
// the last of them and puts a plank into the next output cell.
TEST(FactoryBuilding, ProductionTakesTheLastLoadedPieceOncePerSecond) {
  Yard y;
  Carpentry c = AddCarpentry(y, 20, 20);
  y.Go();
  FactoryBuilding& f = *c.factory;
  EXPECT_TRUE(f.emptySign->ActiveSelf()) << "shown from the start";
  y.LoadArrived(5);
  y.Enter(f.carriageTrigger.get());
  // The limit stays under one second so that all five logs are down before the first production
  // pass. A later landing would mix loading with production and upset the counts below.
  ASSERT_TRUE(y.RunUntil([&] { return f.LoadedMaterialsCount() == 5; }, 0.9f));
  y.Leave(f.carriageTrigger.get());
  EXPECT_EQ(f.ProducedMaterialsCount(), 0);
  EXPECT_EQ(f.inputStack->currentCellIndex, 5);
  Ref<BuildingMaterial> last = f.LoadedMaterials().back();
  // The fifth piece rests in cell 4, while currentCellIndex is already 5, the next cell to hand
  // out.
  const glm::vec3 lastCell = f.inputStack->cells[4].center;
  EXPECT_EQ(last->transform().LocalPosition(), lastCell) << "each piece in its cell";
  EXPECT_EQ(&last->transform().Parent()->gameObject(), &f.inputStack->gameObject());

  ASSERT_TRUE(y.RunUntil([&] { return f.ProducedMaterialsCount() == 1; }, 1.0f));
  EXPECT_EQ(f.LoadedMaterialsCount(), 4);
  // One more frame runs before the reference is tested, so that the removal of the used log has
  // taken effect.
  y.game.Frame(0.02f);
  EXPECT_FALSE(last) << "the last one loaded went first";
  EXPECT_FALSE(f.emptySign->ActiveSelf());
  BuildingMaterial& plank = *f.ProducedMaterials().back();
  EXPECT_STREQ(plank.MaterialType(), "WoodPlank");
  EXPECT_EQ(plank.transform().LocalPosition(), f.outputStack->cells[0].center);
  for (int step = 2; step <= 5; ++step) {
    // 0.94 s and then 0.06 s make up one full second. In step 2 the count is still 1 after the
    // first part and becomes 2 after the second, with 5 - 2 = 3 logs left.
    y.Run(0.94f);
    EXPECT_EQ(f.ProducedMaterialsCount(), step - 1) << "not before the second";
    y.Run(0.06f);
    EXPECT_EQ(f.ProducedMaterialsCount(), step);
    EXPECT_EQ(f.LoadedMaterialsCount(), 5 - step);
  }
  // Long enough for one more pass, which finds no log to take.
  y.Run(1.1f);
  EXPECT_TRUE(f.emptySign->ActiveSelf()) << "the input ran out";
  EXPECT_EQ(f.inputStack->currentCellIndex, 0);
  EXPECT_EQ(f.outputStack->currentCellIndex, 5);
}

TEST(FactoryBuilding, AFullOutputGridStopsProductionUntilTheTruckTakesAProduct) {
  Yard y;
  Carpentry c = AddCarpentry(y, 20, 2);
  y.Go();
  FactoryBuilding& f = *c.factory;
  y.LoadArrived(4);
  y.Enter(f.carriageTrigger.get());
  // Time for three passes with four logs on hand, yet the third pass must make nothing because
  // both output cells are taken.
  y.Run(3.5f);
  EXPECT_EQ(f.ProducedMaterialsCount(), 2);
  EXPECT_EQ(f.LoadedMaterialsCount(), 2) << "the input stays";
  // Two more seconds show that a blocked pass does not use up logs while it waits.
  y.Run(2);
  EXPECT_EQ(f.LoadedMaterialsCount(), 2);
  y.Enter(f.releaseTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return f.ProducedMaterialsCount() == 0; }, 0.5f));
  y.Leave(f.releaseTrigger.get());
  // The limit of 1.1 s covers one pass, wherever in the current second the output was emptied.
  // That pass turns the two waiting logs into one log and one plank.
  ASSERT_TRUE(y.RunUntil([&] { return f.LoadedMaterialsCount() == 1; }, 1.1f));
  EXPECT_EQ(f.ProducedMaterialsCount(), 1);
}

// The truck has room for three pieces and one log is aboard, so two of the three planks fit. The
// third is offered, refused and kept until the log is taken off.
TEST(FactoryBuilding, ReleaseHandsOutTenPerSecondAndOffersARefusedPieceAgain) {
  Yard y({1, 3, 0});  // room for three pieces
  Carpentry c = AddCarpentry(y, 20, 20);
  y.Go();
  FactoryBuilding& f = *c.factory;
  y.LoadArrived(3);
  y.Enter(f.carriageTrigger.get());
  // Three logs need three passes after landing; 4.5 s leaves room for the loading as well.
  y.Run(4.5f);
  y.Leave(f.carriageTrigger.get());
  ASSERT_EQ(f.ProducedMaterialsCount(), 3);
  ASSERT_EQ(y.OnBoard("Wood"), 0);
  y.LoadArrived(1);  // one column taken: two planks fit
  y.Enter(f.releaseTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return f.ProducedMaterialsCount() == 2; }, 0.12f));
  EXPECT_EQ(y.OnBoard("WoodPlank"), 1);
  EXPECT_TRUE(y.truck->HasMaterial("WoodPlank"));
  // Two steps of 0.06 s bracket the 0.1 s interval: after the first nothing more may have left,
  // after the second, at 0.12 s, the next plank has.
  y.Run(0.06f);
  EXPECT_EQ(f.ProducedMaterialsCount(), 2) << "not before 0.1 s";
  y.Run(0.06f);
  EXPECT_EQ(f.ProducedMaterialsCount(), 1);
  // Covers the third offer. The count alone would look the same if no offer had been made, so the
  // reference and the cell index are checked too.
  y.Run(0.1f);
  ASSERT_EQ(f.ProducedMaterialsCount(), 1) << "refused: back on top";
  Ref<BuildingMaterial> refused = f.ProducedMaterials().back();
  EXPECT_TRUE(refused);
  EXPECT_EQ(f.outputStack->currentCellIndex, 1) << "it never left its cell";
  EXPECT_FALSE(y.truck->HasSpace());
  y.Run(0.5f);
  EXPECT_EQ(f.ProducedMaterialsCount(), 1);
  BuildingMaterial* wood = nullptr;
  // Popping takes the log off the truck but leaves its object in the caller's hands, so it is
  // destroyed explicitly on the next line.
  ASSERT_TRUE(y.truck->PopMaterial("Wood", wood));
  y.scene->Destroy(wood->gameObject());
  // The truck never left the release zone, so the next offer, at most 0.1 s away, has to succeed
  // without a new entry.
  y.Run(0.12f);
  EXPECT_EQ(f.ProducedMaterialsCount(), 0) << "offered again and taken";
  EXPECT_EQ(y.OnBoard("WoodPlank"), 3);
}

TEST(FactoryBuilding, TheFirstEnterSoundPlaysOnceAfterTheUnlock) {
  Yard y;
  Carpentry c = AddCarpentry(y, 20, 20, {{nullptr, 0}});
  // The price entry was created blank and is filled in here, before Go() starts the scene with a
  // price of one log.
  c.house->requiredBuildingMaterials[0].buildingMaterial = y.wood;
  c.house->requiredBuildingMaterials[0]._amount = 1;
  y.Go();
  FactoryBuilding& f = *c.factory;
  y.LoadArrived(3);
  const std::string clip = f.firstEnterAudioClip->Name();
  // Counts by clip name in the list of sounds played so far, and reads that list afresh on each
  // call.
  auto plays = [&] {
    return std::count(y.GetAudio().played.begin(), y.GetAudio().played.end(), clip);
  };
  y.Enter(f.carriageTrigger.get());
  y.Run(0.5f);
  EXPECT_EQ(plays(), 0) << "locked: the entry does not count";
  EXPECT_EQ(y.OnBoard("Wood"), 3) << "a locked factory takes nothing";
  EXPECT_FALSE(f.IsLoading());
  y.Leave(f.carriageTrigger.get());
  y.Enter(c.house->carriageTrigger.get());
  // One of the three logs pays the price. The other two stay aboard, so the factory has something
  // to load at the entry below.
  ASSERT_TRUE(y.RunUntil([&] { return c.house->IsUnlocked(); }, 1));
  y.Leave(c.house->carriageTrigger.get());
  y.Enter(f.carriageTrigger.get());
  // No frame runs between the entry and this check: the sound belongs to the entry itself. The
  // earlier entry into the locked factory must not have used up its single play.
  EXPECT_EQ(plays(), 1);
  EXPECT_TRUE(f.IsLoading());
  y.Leave(f.carriageTrigger.get());
  y.Enter(f.carriageTrigger.get());
  EXPECT_EQ(plays(), 1) << "once per level";
}

// The house hears each piece paid into it, each quicker one a step higher, and its unlock, which
// the player feels too; the factory then sounds every product it makes.
TEST(FactoryBuilding, PaymentsTheUnlockAndEveryProductAreHeard) {
  Yard y;
  Carpentry c = AddCarpentry(y, 4, 4, {{nullptr, 0}});
  c.house->requiredBuildingMaterials[0].buildingMaterial = y.wood;
  c.house->requiredBuildingMaterials[0]._amount = 3;
  AudioPlayer* player = y.building->Find("Sound")->GetComponent<AudioPlayer>();
  // Each clip gets a name of its own, since the recorded sounds can only be told apart by name.
  player->paymentAudioClip = test::AddAsset<AudioClip>(y.game, "Pay");
  player->siteCompleteAudioClip = test::AddAsset<AudioClip>(y.game, "Done");
  player->productAudioClip = test::AddAsset<AudioClip>(y.game, "Made");
  y.Go();
  y.LoadArrived(6);
  auto& audio = y.GetAudio();
  // The cast is unchecked and holds only while the Yard's game is built with RecordingHaptics.
  auto& haptics = static_cast<RecordingHaptics&>(y.game.GetHaptics());
  y.Enter(c.house->carriageTrigger.get());
  // The unlock comes when the last log leaves the truck, before it lands, so the extra second
  // below is needed for all the sounds to be heard.
  ASSERT_TRUE(y.RunUntil([&] { return c.house->IsUnlocked(); }, 5));  // paid as they leave
  y.Run(1.0f);                                                        // the last one flies
  y.Leave(c.house->carriageTrigger.get());
  std::vector<std::string> heard;
  std::vector<float> pitches;
  for (const auto& s : audio.sounds)
    if (s.clip != c.factory->firstEnterAudioClip->Name()) {
      heard.push_back(s.clip);
      pitches.push_back(s.pitch);
    }
  EXPECT_EQ(heard, (std::vector<std::string>{"Pay", "Pay", "Pay", "Done"}));
  ASSERT_EQ(pitches.size(), 4u);
  // Only the rise from one payment to the next is checked, not its size. The fourth pitch belongs
  // to the unlock sound and is not compared.
  EXPECT_GT(pitches[1], pitches[0]);
  EXPECT_GT(pitches[2], pitches[1]);
  EXPECT_EQ(haptics.vibrations, std::vector<int>{Vibration::kCompleteMs});
  FactoryBuilding& f = *c.factory;
  y.Enter(f.carriageTrigger.get());
  // Three of the six logs paid for the house, so three remain, enough for the two products awaited
  // here.
  ASSERT_TRUE(y.RunUntil([&] { return f.ProducedMaterialsCount() == 2; }, 5));
  EXPECT_EQ(std::count(audio.played.begin(), audio.played.end(), "Made"), 2);
}

// A flying piece reserves a cell, but its landing place is settled on arrival. The first log rests
// in cell 0 and the second takes off with cell 1 reserved; production then uses up the first, so
// the second lands in cell 0 and the third in cell 1.
TEST(FactoryBuilding, APieceLandsInTheCellOfThePiecesRestingWhenItLands) {
  Yard y;
  Carpentry c = AddCarpentry(y, 4, 4);
  y.Go();
  FactoryBuilding& f = *c.factory;
  y.LoadArrived(3);
  // Production passes come at whole seconds from the start; time the loading so that the
  // second piece is in flight at the pass of second 1.
  y.RunUntil([&] { return y.game.Time() >= 0.78f; });
  // Entering at about 0.78 s leaves just over 0.2 s for the first log to land and the second to
  // take off before the pass at second 1. Changes to the flight time or the loading interval need
  // a new start time here.
  y.Enter(f.carriageTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return f.LoadedMaterialsCount() == 1; }, 0.5f));
  ASSERT_TRUE(y.RunUntil([&] { return f.ProducedMaterialsCount() == 1; }, 0.5f));
  ASSERT_EQ(f.LoadedMaterialsCount(), 0);
  // The index counts resting and flying pieces together: none rests and one flies, so it is 1
  // while LoadedMaterialsCount() is 0.
  ASSERT_EQ(f.inputStack->currentCellIndex, 1) << "the second piece is still flying";
  ASSERT_TRUE(y.RunUntil([&] { return f.LoadedMaterialsCount() == 2; }, 0.5f));
  y.Leave(f.carriageTrigger.get());
  EXPECT_EQ(f.LoadedMaterials()[0]->transform().LocalPosition(), f.inputStack->cells[0].center)
      << "landed in the cell the production freed";
  EXPECT_EQ(f.LoadedMaterials()[1]->transform().LocalPosition(), f.inputStack->cells[1].center);
  // Nothing is in the air any more, so the index equals the number of resting pieces again.
  EXPECT_EQ(f.inputStack->currentCellIndex, 2);
}

TEST(FactoryBuilding, AFactoryWithoutCellsOrWithoutATruckTakesNothing) {
  {
    Yard y;
    // An input grid of zero cells never has a cell to offer, so all three logs stay aboard
    // although the factory is unlocked.
    Carpentry c = AddCarpentry(y, 0, 20);
    y.Go();
    y.LoadArrived(3);
    y.Enter(c.factory->carriageTrigger.get());
    y.Run(1);
    EXPECT_EQ(y.OnBoard("Wood"), 3);
  }
  Yard y;
  Carpentry c = AddCarpentry(y, 4, 4);
  y.Go();
  // Removed at once rather than after a frame, so the truck is already gone when the handlers
  // below are called.
  y.scene->DestroyImmediate(y.truck->gameObject());
  GameObject& stranger = y.templates->CreateObject("Stranger");
  CarriageData& other = *stranger.AddComponent<CarriageData>();
  // The handlers are called directly with a carriage that is not the yard's truck, which reaches
  // them without any trigger. Neither loading nor releasing may follow from it.
  c.factory->OnCarriageEnter(other);
  c.factory->OnReleaseEnter(other);
  y.Run(1);
  EXPECT_EQ(c.factory->LoadedMaterialsCount(), 0);
  // Reads the whole log of the run, so a null access reported in any frame fails the test even
  // though the counts look right. The cast relies on the Yard's game logging to a MemoryLog.
  for (const std::string& line : static_cast<MemoryLog&>(y.game.GetLog()).lines)
    EXPECT_EQ(line.find("NullReference"), std::string::npos) << line;
}

// Pins down the order in which a factory's piles grow: a column is filled to its top before the
// next one along z is begun, and both columns of a row before the next step along x.
TEST(FactoryStack, CellsGoUpEachColumnThenAlongZThenAlongX) {
  Game game;
  Scene& scene = game.NewScene("grid");
  FactoryStack& stack = *scene.CreateObject("Stack").AddComponent<FactoryStack>();
  stack.cellSize = {1, 1, 1};
  stack.cellsCount = {2, 3, 2};
  // One unit of gap makes the distance between columns 1 + 1 = 2, while pieces within a column
  // touch at a distance of 1.
  stack.sp = 1;
  stack.CreateStack();
  ASSERT_EQ(stack.Capacity(), 12);
  // block 2 x 3 x 2 centred on x and z, standing on y = 0: minimum corner (-1, 0, -1)
  const glm::vec3 expected[] = {{-0.5f, 0.5f, -0.5f}, {-0.5f, 1.5f, -0.5f}, {-0.5f, 2.5f, -0.5f},
                                {-0.5f, 0.5f, 1.5f},  {-0.5f, 1.5f, 1.5f},  {-0.5f, 2.5f, 1.5f},
                                {1.5f, 0.5f, -0.5f},  {1.5f, 1.5f, -0.5f},  {1.5f, 2.5f, -0.5f},
                                {1.5f, 0.5f, 1.5f},   {1.5f, 1.5f, 1.5f},   {1.5f, 2.5f, 1.5f}};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(stack.cells[i].center, expected[i]) << i;
    EXPECT_EQ(stack.cells[i].size, glm::vec3(1.0f)) << i;
  }
  EXPECT_FLOAT_EQ(stack.cells[3].center.z - stack.cells[0].center.z, 2.0f) << "z: size + gap";
  EXPECT_FLOAT_EQ(stack.cells[6].center.x - stack.cells[0].center.x, 2.0f) << "x: size + gap";
  EXPECT_FLOAT_EQ(stack.cells[1].center.y - stack.cells[0].center.y, 1.0f) << "y: no gap";
}

// Last in, first out suits the factory, which uses up its last loaded piece first: the cell freed
// is then the top one, and no hole is left lower down.
TEST(FactoryStack, CellsAreHandedOutInOrderAndGivenBackLastFirst) {
  Game game;
  Scene& scene = game.NewScene("grid");
  FactoryStack& stack = *scene.CreateObject("Stack").AddComponent<FactoryStack>();
  stack.cellSize = {1, 2, 1};
  stack.cellsCount = {1, 2, 1};
  stack.CreateStack();
  EXPECT_TRUE(stack.HasCell());
  EXPECT_FLOAT_EQ(stack.UseCell().center.y, 1.0f);
  EXPECT_FLOAT_EQ(stack.UseCell().center.y, 3.0f);
  EXPECT_FALSE(stack.HasCell());
  // The index falls from 2 to 1, so the next UseCell() hands out the upper cell, centred at y = 3,
  // once more.
  stack.FreeCell();
  EXPECT_TRUE(stack.HasCell());
  EXPECT_FLOAT_EQ(stack.UseCell().center.y, 3.0f) << "the cell given back is the next";
  stack.FreeCell();
  stack.FreeCell();
  stack.FreeCell();
  EXPECT_EQ(stack.currentCellIndex, 0) << "never below 0";

  // A grid without cells answers with an empty cell instead of reading past the end of its list.
  FactoryStack& none = *scene.CreateObject("None").AddComponent<FactoryStack>();
  EXPECT_FALSE(none.HasCell());
  EXPECT_EQ(none.CellAt(0).size, glm::vec3(0.0f));
}

// The factory of a house not yet revealed takes no input and hands out nothing, even unlocked;
// revealed, it works from the truck's next entry.
TEST(FactoryBuilding, AHiddenHousesFactoryTakesAndGivesNothing) {
  Yard y;
  Carpentry c = AddCarpentry(y, 20, 20);
  // Set before Go(), so the house is hidden from the first frame. It has no price and is therefore
  // unlocked, which leaves the missing reveal as the only thing holding the factory back.
  c.house->defaultActive = false;
  y.Go();
  FactoryBuilding& f = *c.factory;
  y.LoadArrived(5);
  y.Enter(f.carriageTrigger.get());
  // The truck stands in both zones at once, so loading and release are tested by the same second
  // of waiting.
  y.Enter(f.releaseTrigger.get());
  y.Run(1);
  EXPECT_EQ(f.LoadedMaterialsCount(), 0);
  EXPECT_EQ(y.OnBoard("Wood"), 5);
  EXPECT_FALSE(f.IsReleasing());
  c.house->SetIsActive(true);
  // Revealing the house does not restart loading for a truck already in the zone, so it has to
  // leave and enter again.
  y.Leave(f.carriageTrigger.get());
  y.Enter(f.carriageTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.OnBoard("Wood") == 0; }, 2));
}

}  // namespace
}  // namespace hw
