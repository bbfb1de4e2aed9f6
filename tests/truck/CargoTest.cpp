/*
 * Follows cargo through the truck: the layout of columns on the trailers, the acceptance of pieces
 * into free cells, their arrival one by one with counter, sound and label, and their unloading by
 * kind. A piece owns its cells from the moment it is accepted, but stays hidden and uncounted
 * until it arrives, so tests run frames between loading and checking what is seen. Unloading and
 * changed specs lay the remaining pieces out again from the first column. The last test checks
 * that faulty scene content is refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameSession.h"
#include "core/Feedback.h"
#include "platform/render/AudioClip.h"
#include "platform/services/HeadlessServices.h"
#include "support/ShippedSession.h"
#include "support/SpineFixture.h"
#include "support/TruckFixture.h"
#include "truck/Cargo.h"

namespace hw {
namespace {

using test::TruckWorld;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// StackPoses lists the columns of the trailers in use together; this keeps those of one container,
// in their order, so that index i is the i-th column of that trailer.
std::vector<glm::vec3> Centers(const TruckData& truck, GameObject* container) {
  std::vector<glm::vec3> out;
  for (const auto& column : truck.StackPoses())
    if (column->container.get() == container) out.push_back(column->center);
  return out;
}

// A fourth column would stand at x 1.75, past the edge at 1.25, so it starts a new layer. Capacity
// 5 gives three columns on the floor and two at y 0.5. The marker is 1.5 high for one layer and
// grows by 2 per further layer: 3.5 for two, 5.5 for three. Capacity 0 still yields one column.
TEST(TruckDataLayout, ColumnsFillRowsAcrossThenLayersUpAndTheMarkerFollowsTheRows) {
  // Rows of 3 (size.x 2.5, space.x 1 from x = -1.25); layers 0.5 apart; floor at y 0.
  struct Case {
    int capacity;
    std::vector<glm::vec2> xy;  // per column
    float markerHeight;
  };
  const Case cases[] = {
      {0, {{-1.25f, 0}}, 1.5f},
      {1, {{-1.25f, 0}}, 1.5f},
      {3, {{-1.25f, 0}, {-0.25f, 0}, {0.75f, 0}}, 1.5f},
      {5, {{-1.25f, 0}, {-0.25f, 0}, {0.75f, 0}, {-1.25f, 0.5f}, {-0.25f, 0.5f}}, 3.5f},
      {7,
       {{-1.25f, 0},
        {-0.25f, 0},
        {0.75f, 0},
        {-1.25f, 0.5f},
        {-0.25f, 0.5f},
        {0.75f, 0.5f},
        {-1.25f, 1.0f}},
       5.5f},
  };
  for (const Case& c : cases) {
    TruckWorld w({2, c.capacity, 0});
    const std::string what = "capacity " + std::to_string(c.capacity);
    ASSERT_EQ(w.truck->StackPoses().size(), 2 * c.xy.size()) << what;
    for (GameObject* container : {w.containers[0], w.containers[1]}) {
      const std::vector<glm::vec3> centers = Centers(*w.truck, container);
      ASSERT_EQ(centers.size(), c.xy.size()) << what;
      for (size_t i = 0; i < centers.size(); ++i)
        ExpectNear(centers[i], {c.xy[i].x, c.xy[i].y, 0.0f}, what + " column " + std::to_string(i));
    }
    // Four cells to a column on two trailers: capacity 5 gives 2 x 5 x 4 = 40.
    EXPECT_EQ(w.truck->freeStackCells, static_cast<int>(2 * c.xy.size()) * 4) << what;
    for (GameObject* marker : w.markers) {
      EXPECT_FLOAT_EQ(marker->transform().LocalScale().y, c.markerHeight) << what;
      EXPECT_FLOAT_EQ(marker->transform().LocalScale().x, 2.0f) << what;
      EXPECT_FALSE(marker->ActiveSelf()) << what;
    }
  }
}

TEST(TruckDataLayout, PointsOnTheBoxFacesCountAsInside) {
  // An off-centre floor whose row is exactly four steps wide: the first column lies on the
  // minimum faces, the fourth on the maximum x face.
  TruckWorld w({1, 4, 0}, [](CarriageData& truck) {
    // With its centre at x 0.3 and a width of 0.9, the floor runs from -0.15 to 0.75, and steps of
    // 0.3 put the fourth column exactly on 0.75. Float rounding must not push it out.
    truck.size = {0.9f, 0.0f, 2.0f};
    truck.space = {0.3f, 0.25f, 0.0f};
    truck.trailers[0].position = {0.3f, 0.86f, -0.7f};
  });
  const std::vector<glm::vec3> centers = Centers(*w.truck, w.containers[0]);
  ASSERT_EQ(centers.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    ExpectNear(centers[i], {-0.15f + 0.3f * static_cast<float>(i), 0.86f, -0.7f},
               "column " + std::to_string(i));
  // The height for one layer: had the fourth column been turned away from the row, it would have
  // opened a second layer and made this 3.5.
  EXPECT_FLOAT_EQ(w.markers[0]->transform().LocalScale().y, 1.5f);
}

TEST(TruckDataLayout, OnlyTheTrailersInUseAreShownAndTheStoredCountIsClamped) {
  struct Case {
    int trailersCount;
    int inUse;
  };
  // There are three trailers, so 5 counts as 3, and a negative count leaves no trailer and no
  // column.
  for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{5, 3}, Case{-2, 0}}) {
    TruckWorld w({c.trailersCount, 2, 0});
    const std::string what = "trailersCount " + std::to_string(c.trailersCount);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(w.trailerObjects[i]->ActiveSelf(), i < c.inUse) << what << " trailer " << i;
    EXPECT_EQ(w.truck->StackPoses().size(), static_cast<size_t>(2 * c.inUse)) << what;
    EXPECT_EQ(w.truck->TrailersInUse(), c.inUse) << what;
  }
}

TEST(TruckDataLoading, PiecesTakeTheFirstColumnWithRoomAndFillItFromPlusZ) {
  TruckWorld w({2, 6, 0});
  // One-cell pieces: four to a column from the +z end, the fifth in the next column.
  std::vector<BuildingMaterial*> logs = w.Load(5, "Wood", 1);
  ASSERT_EQ(logs.size(), 5u);
  w.Run(0.2f);
  // Four cells of length 1 along a column centred on z 0 have their middles at 1.5, 0.5, -0.5 and
  // -1.5.
  const glm::vec3 expected[] = {{-1.25f, 0, 1.5f},
                                {-1.25f, 0, 0.5f},
                                {-1.25f, 0, -0.5f},
                                {-1.25f, 0, -1.5f},
                                {-0.25f, 0, 1.5f}};
  for (size_t i = 0; i < logs.size(); ++i) {
    EXPECT_EQ(logs[i]->transform().Parent(), &w.containers[0]->transform()) << i;
    ExpectNear(logs[i]->transform().LocalPosition(), expected[i], "log " + std::to_string(i));
    // A piece is scaled to fill its place: the column step of 1 across, the layer height of 0.5,
    // and one cell along z.
    ExpectNear(logs[i]->transform().LocalScale(), {1.0f, 0.5f, 1.0f}, "scale " + std::to_string(i));
    EXPECT_EQ(logs[i]->GetStackPos(), w.truck->StackPoses()[i / 4].get()) << i;
  }
  EXPECT_EQ(w.truck->StackPoses()[0]->freeCells, 0);
  EXPECT_EQ(w.truck->StackPoses()[1]->freeCells, 3);
}

TEST(TruckDataLoading, DefaultPiecesTakeAWholeColumnEachUntilTheTruckIsFull) {
  TruckWorld w({2, 6, 0});  // 2 trailers x 6 columns of 4 cells, pieces of 4 cells
  std::vector<BuildingMaterial*> pieces = w.Load(20);
  EXPECT_EQ(pieces.size(), 12u);
  EXPECT_FALSE(w.truck->HasSpace());
  w.Run(0.5f);
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The first trailer is filled before the second: pieces 0 to 5 go to container 0, pieces 6 to
    // 11 to container 1.
    EXPECT_EQ(pieces[i]->transform().Parent(), &w.containers[i / 6]->transform()) << i;
    // A piece of four cells covers the whole column, so its middle is the column's middle and its
    // length is 4.
    EXPECT_NEAR(pieces[i]->transform().LocalPosition().z, 0.0f, 1e-5f) << i;
    EXPECT_NEAR(pieces[i]->transform().LocalScale().z, 4.0f, 1e-5f) << i;
  }
  EXPECT_EQ(w.assets.woods->value(), 12);
}

TEST(TruckDataLoading, AScaleThatWouldDivideByZeroStaysOne) {
  TruckWorld w({1, 4, 0});
  BuildingMaterial* flat = w.Piece();
  // The scale is the room divided by the piece's own extent. A plane has no height, so y keeps 1
  // while x and z are still fitted; with no renderer there is nothing to measure, and all three
  // stay 1.
  flat->gameObject().GetComponent<MeshRenderer>()->SetMesh(MeshKind::Plane);  // no height
  BuildingMaterial* none = w.Piece("Wood", 4, false);
  glm::vec3 pos, scale;
  ASSERT_TRUE(w.truck->TryToFindFreeSpace(flat, pos, scale));
  ExpectNear(scale, {1.0f, 1.0f, 4.0f}, "flat piece");
  ASSERT_TRUE(w.truck->TryToFindFreeSpace(none, pos, scale));
  ExpectNear(scale, {1.0f, 1.0f, 1.0f}, "piece without renderers");
}

TEST(TruckDataLoading, APieceThatFitsNoColumnIsRefusedWithoutFillingTheTruck) {
  TruckWorld w({1, 4, 0});
  // Zero and negative sizes are no valid piece, and 5 cells exceed the 4 of a column however empty
  // the truck is. The refusal concerns the piece, so the truck must not be marked full and no
  // toast may appear.
  for (int cells : {0, -1, 5}) {
    EXPECT_FALSE(w.truck->LoadBuildingMaterial(w.Piece("Wood", cells))) << cells;
    EXPECT_TRUE(w.truck->HasSpace()) << cells;
  }
  EXPECT_EQ(w.Toasts(), 0u);
  EXPECT_EQ(w.truck->StackPoses()[0]->freeCells, 4);
  EXPECT_EQ(w.Load(1, "Wood", 4).size(), 1u);
}

TEST(TruckDataFull, TheTruckTurnsFullOnceWithTheToastAndMarkersUntilAPieceLeaves) {
  TruckWorld w({2, 1, 0});  // two columns of 4 cells
  ASSERT_EQ(w.Load(1, "Wood", 4).size(), 1u);
  ASSERT_EQ(w.Load(1, "Stone", 2).size(), 1u);
  EXPECT_EQ(w.Toasts(), 0u);
  // 3 cells, and only 2 are free: refused, full, one toast, the markers of every trailer show.
  EXPECT_TRUE(w.Load(1, "Stone", 3).empty());
  EXPECT_FALSE(w.truck->HasSpace());
  EXPECT_EQ(w.Toasts(), 1u);
  for (GameObject* marker : w.markers) EXPECT_TRUE(marker->ActiveSelf());
  // Full: even a piece that would fit is refused, and no second toast.
  EXPECT_TRUE(w.Load(1, "Stone", 1).empty());
  // Setting the state it already has is no change, so it brings no further toast.
  w.truck->SetHasSpace(false);
  EXPECT_EQ(w.Toasts(), 1u);
  w.Run(0.1f);
  EXPECT_EQ(w.toasts->toastTxt->Text(), "Truck is full!");
  // A piece leaves: room again, markers hidden, no toast.
  BuildingMaterial* piece = nullptr;
  // The stone of 2 cells was alone in the second column, so all 4 cells are free again. Three
  // pieces of 1 cell leave one free, and the fourth takes it.
  ASSERT_TRUE(w.truck->PopMaterial("Stone", piece));
  EXPECT_TRUE(w.truck->HasSpace());
  for (GameObject* marker : w.markers) EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_EQ(w.Toasts(), 1u);
  // Filling up again is a new change to full, at the piece that takes the last cell: a second
  // toast then, and none for the piece refused after it.
  EXPECT_EQ(w.Load(3, "Stone", 1).size(), 3u);
  EXPECT_TRUE(w.truck->HasSpace());
  EXPECT_EQ(w.Toasts(), 1u);
  EXPECT_EQ(w.Load(1, "Stone", 1).size(), 1u);
  EXPECT_FALSE(w.truck->HasSpace());
  EXPECT_EQ(w.Toasts(), 2u);
  EXPECT_TRUE(w.Load(1, "Stone", 1).empty());
  EXPECT_EQ(w.Toasts(), 2u);
}

// A truck whose last cell is taken is full at once: the toast and every full marker show as the
// piece that fills it is accepted, before any piece is refused, and a bigger layout has room
// again.
TEST(TruckDataFull, TheTruckIsFullTheMomentItsLastCellIsTaken) {
  struct Case {
    TruckSpecsData truck;
    int cells;  // per piece
    int fill;   // pieces that take every cell
  };
  // The piece counts use up every cell: 2 x 6 x 4 = 48 is 12 pieces of 4, 1 x 3 x 4 = 12 is 6
  // pieces of 2, and 2 x 1 x 4 = 8 is 8 pieces of 1.
  const Case cases[] = {{{2, 6, 0}, 4, 12}, {{1, 3, 0}, 2, 6}, {{2, 1, 0}, 1, 8}};
  for (const Case& c : cases) {
    TruckWorld w(c.truck);
    const std::string what = std::to_string(c.fill) + " pieces of " + std::to_string(c.cells);
    // One piece short of full, so that the single piece loaded next is the one that brings the
    // change.
    ASSERT_EQ(w.Load(c.fill - 1, "Wood", c.cells).size(), static_cast<size_t>(c.fill - 1)) << what;
    EXPECT_TRUE(w.truck->HasSpace()) << what;
    for (GameObject* marker : w.markers) EXPECT_FALSE(marker->ActiveSelf()) << what;
    ASSERT_EQ(w.Load(1, "Wood", c.cells).size(), 1u) << what;
    EXPECT_FALSE(w.truck->HasSpace()) << what;
    EXPECT_EQ(w.Toasts(), 1u) << what;
    for (GameObject* marker : w.markers) EXPECT_TRUE(marker->ActiveSelf()) << what;
    w.Run(0.1f);
    EXPECT_EQ(w.toasts->toastTxt->Text(), "Truck is full!") << what;
    EXPECT_EQ(w.truck->MaterialStackCount("Wood"), c.fill) << what;
    // One more trailer: room again, the markers go.
    TruckSpecs::SetTrailersCount(c.truck.trailersCount + 1);
    // No piece has left: the new layout alone gives room, and that has to clear the full state.
    EXPECT_TRUE(w.truck->HasSpace()) << what;
    for (GameObject* marker : w.markers) EXPECT_FALSE(marker->ActiveSelf()) << what;
  }
}

TEST(TruckDataArrival, PiecesShowOnePerStepWithTheirCounterThenOneLabelPerBatch) {
  // Frames shorter and longer than the 0.01 s between two pieces. At 0.004 s at least three frames
  // pass from one piece to the next; at 0.05 s several would be due in one frame, yet just one may
  // show.
  for (float dt : {0.004f, 0.02f, 0.05f}) {
    TruckWorld w({2, 6, 0});
    const std::string what = "dt " + std::to_string(dt);
    std::vector<BuildingMaterial*> batch = w.Load(5);
    ASSERT_EQ(batch.size(), 5u);
    EXPECT_TRUE(w.truck->IsBusy()) << what;
    // -1 stands for not shown yet, so the first frame in which a piece is active is the one
    // recorded.
    std::vector<double> shownAt(5, -1.0);
    int labelFrame = -1, lastShowFrame = -1;
    for (int frame = 0; frame < 200; ++frame) {
      w.game.Frame(dt);
      int visible = 0;
      for (size_t i = 0; i < batch.size(); ++i) {
        if (!batch[i]->gameObject().ActiveSelf()) continue;
        ++visible;
        if (shownAt[i] < 0) {
          shownAt[i] = w.game.TimeExact();
          lastShowFrame = frame;
        }
      }
      // The counter rises with the piece that shows, not when the batch is accepted, so the two
      // agree in each frame and not just at the end.
      EXPECT_EQ(w.assets.woods->value(), visible) << what << " frame " << frame;
      const std::vector<std::string> labels = w.LabelTexts();
      if (!labels.empty() && labelFrame < 0) {
        labelFrame = frame;
        EXPECT_EQ(visible, 5) << what << ": the label follows the whole batch";
      }
    }
    for (size_t i = 1; i < shownAt.size(); ++i) {
      ASSERT_GE(shownAt[i], 0.0) << what << " piece " << i;
      EXPECT_GE(shownAt[i] - shownAt[i - 1], 0.01 - 1e-9) << what << " piece " << i;
      EXPECT_GT(shownAt[i], shownAt[i - 1]) << what << ": at most one piece per frame";
    }
    // Strictly later: the label may not share a frame with the last piece.
    EXPECT_GT(labelFrame, lastShowFrame) << what;
    EXPECT_EQ(w.LabelTexts(), (std::vector<std::string>{"+5"})) << what;
    EXPECT_FALSE(w.truck->IsBusy()) << what;
  }
}

// A piece is heard as it drops onto the trailer, kLandingSound after it shows (after the cut
// that freed it): a log with its clip, a stone with its own; two in a row sound as one.
TEST(TruckDataArrival, EachPieceIsHeardAsItDropsOntoTheTrailer) {
  TruckWorld w({2, 6, 0});
  GameObject& sound = w.scene->CreateObject("Sound");
  auto* player = sound.AddComponent<AudioPlayer>();
  player->audioSource = sound.AddComponent<AudioSource>();
  player->woodLoadAudioClip = test::AddAsset<AudioClip>(w.game, "Thud");
  player->stoneLoadAudioClip = test::AddAsset<AudioClip>(w.game, "Clack");
  auto& audio = static_cast<RecordingAudio&>(w.game.Audio());
  w.Run(1.0f);
  BuildingMaterial* log = w.Load(1).front();
  double shownAt = -1;
  // Stops at the first sound, and gives up after 30 frames so that a silent truck fails the check
  // below instead of looping on.
  for (int i = 0; i < 30 && audio.sounds.empty(); ++i) {
    w.game.Frame(0.01f);
    if (shownAt < 0 && log->gameObject().ActiveSelf()) shownAt = w.game.TimeExact();
  }
  ASSERT_EQ(audio.played, std::vector<std::string>{"Thud"});
  // Both times are seen in steps of a 0.01 s frame, so they can be off by one frame; the tolerance
  // is just above that.
  EXPECT_NEAR(audio.sounds[0].time - shownAt, TruckData::kLandingSound, 0.011);
  w.Run(0.5f);
  // Two stones in one batch land so close together that a single clip is played.
  w.Load(2, "Stone");
  w.Run(0.5f);
  EXPECT_EQ(audio.played, (std::vector<std::string>{"Thud", "Clack"}));
}

TEST(TruckDataArrival, EachBatchGetsItsOwnLabel) {
  TruckWorld w({2, 6, 0});
  // Both batches are queued before a frame has run, so they wait together and must still be
  // counted and labelled apart.
  w.Load(2);
  w.Load(3, "Stone");
  w.Run(0.5f);
  EXPECT_EQ(w.LabelTexts(), (std::vector<std::string>{"+2", "+3"}));
  EXPECT_EQ(w.assets.woods->value(), 2);
  EXPECT_EQ(w.assets.stones->value(), 3);
}

TEST(TruckDataArrival, AQueuedPieceShowsWhereItsColumnHoldsItWhenItArrives) {
  TruckWorld w({1, 3, 0});
  BuildingMaterial* stone = w.Load(1, "Stone", 1)[0];
  w.Run(0.1f);
  BuildingMaterial* log = w.Load(1, "Wood", 1)[0];  // accepted behind the stone, at z 0.5
  BuildingMaterial* taken = nullptr;
  ASSERT_TRUE(w.truck->PopMaterial("Stone", taken));  // re-lays: the log moves up to z 1.5
  EXPECT_EQ(taken, stone);
  // The arrival has to ask the column for the piece's place now. A position remembered from
  // acceptance would put the log at z 0.5, behind a gap.
  w.Run(0.1f);
  ASSERT_TRUE(log->gameObject().ActiveSelf());
  ExpectNear(log->transform().LocalPosition(), {-1.25f, 0.0f, 1.5f}, "arrived log");
}

TEST(TruckDataUnloading, ByKindTheLastLoadedPieceLeavesAndTheRestIsReLaid) {
  // Each piece takes a whole column, so a, s, b and c stand in columns 0 to 3 in that order.
  TruckWorld w({2, 6, 0});
  BuildingMaterial* a = w.Load(1)[0];
  BuildingMaterial* s = w.Load(1, "Stone")[0];
  BuildingMaterial* b = w.Load(1)[0];
  BuildingMaterial* c = w.Load(1)[0];
  w.Run(0.3f);
  ASSERT_EQ(w.assets.woods->value(), 3);

  BuildingMaterial* piece = nullptr;
  EXPECT_FALSE(w.truck->PopMaterial("Brick", piece));
  // A failed pop clears the piece, so a caller cannot go on with an old pointer.
  EXPECT_EQ(piece, nullptr);
  ASSERT_TRUE(w.truck->PopMaterial("Wood", piece));
  // Among the logs a, b and c the last loaded leaves first, and the stone between them does not
  // matter.
  EXPECT_EQ(piece, c);
  EXPECT_EQ(piece->transform().Parent(), &w.containers[0]->transform()) << "handed out in place";
  EXPECT_TRUE(piece->gameObject().ActiveSelf());
  EXPECT_EQ(w.assets.woods->value(), 2);
  ASSERT_TRUE(w.truck->PopMaterial("Stone", piece));
  EXPECT_EQ(piece, s);
  EXPECT_EQ(w.assets.stones->value(), 0);
  // The stone's column emptied: b moves up into it.
  EXPECT_EQ(b->GetStackPos(), w.truck->StackPoses()[1].get());
  ExpectNear(b->transform().LocalPosition(), w.truck->StackPoses()[1]->center, "b re-laid");
  EXPECT_EQ(a->GetStackPos(), w.truck->StackPoses()[0].get());
  EXPECT_EQ(w.truck->MaterialStackCount("Wood"), 2);
  EXPECT_EQ(w.truck->MaterialStackCount("Stone"), 0);
  EXPECT_FALSE(w.truck->HasMaterial("Stone"));
  ASSERT_TRUE(w.truck->PopMaterial("Wood", piece));
  EXPECT_EQ(piece, b);
  ASSERT_TRUE(w.truck->PopMaterial("Wood", piece));
  EXPECT_EQ(piece, a);
  EXPECT_FALSE(w.truck->PopMaterial("Wood", piece));
  EXPECT_EQ(w.assets.woods->value(), 0);
  // With the truck empty, each column has its four cells back; a cell lost in any of the layouts
  // above would show here.
  for (const auto& column : w.truck->StackPoses()) EXPECT_EQ(column->freeCells, 4);
}

TEST(TruckDataUnloading, WithoutAKindTheFirstLoadedKindGoesFirst) {
  TruckWorld w({2, 6, 0});
  BuildingMaterial* s1 = w.Load(1, "Stone")[0];
  BuildingMaterial* s2 = w.Load(1, "Stone")[0];
  BuildingMaterial* log = w.Load(1, "Wood")[0];
  w.Run(0.2f);
  BuildingMaterial* piece = nullptr;
  ASSERT_TRUE(w.truck->PopMaterial(piece));
  EXPECT_EQ(piece, s2);
  ASSERT_TRUE(w.truck->PopMaterial(piece));
  EXPECT_EQ(piece, s1);
  // Stone was the first kind on board. Though its last piece had left and the log has been aboard
  // longer, the new stone still goes first.
  BuildingMaterial* s3 = w.Load(1, "Stone")[0];  // the kind keeps its place in the order
  ASSERT_TRUE(w.truck->PopMaterial(piece));
  EXPECT_EQ(piece, s3);
  ASSERT_TRUE(w.truck->PopMaterial(piece));
  EXPECT_EQ(piece, log);
  EXPECT_FALSE(w.truck->PopMaterial(piece));
  EXPECT_EQ(piece, nullptr);
}

TEST(TruckDataUnloading, APieceStillQueuedLeavesUnseenAndItsCounterIsNotLowered) {
  TruckWorld w({2, 6, 0});
  std::vector<BuildingMaterial*> logs = w.Load(3);
  BuildingMaterial* piece = nullptr;
  // The cargo list already holds the three logs, so the last one can be popped while it waits to
  // be shown.
  ASSERT_TRUE(w.truck->PopMaterial("Wood", piece));  // before any has shown
  EXPECT_EQ(piece, logs[2]);
  // Moved off the truck and far away, so that a late arrival acting on it would be noticed by its
  // position or by its becoming visible.
  piece->transform().SetParent(nullptr, true);
  piece->transform().SetPosition({50, 0, 50});
  w.Run(0.3f);
  EXPECT_FALSE(piece->gameObject().ActiveSelf()) << "the arrival never touches it";
  ExpectNear(piece->transform().Position(), {50, 0, 50}, "left alone");
  EXPECT_TRUE(logs[0]->gameObject().ActiveSelf());
  EXPECT_TRUE(logs[1]->gameObject().ActiveSelf());
  // Two logs arrived and the third was never counted; lowering the counter for it would give 1.
  // The label keeps the size of the batch as accepted, which was 3.
  EXPECT_EQ(w.assets.woods->value(), 2);
  EXPECT_EQ(w.LabelTexts(), (std::vector<std::string>{"+3"}));
  // A queued piece destroyed by someone else is passed over, and its cells come free.
  std::vector<BuildingMaterial*> more = w.Load(2);
  w.scene->DestroyImmediate(more[0]->gameObject());
  w.Run(0.3f);
  EXPECT_TRUE(more[1]->gameObject().ActiveSelf());
  // The two logs from before and the one survivor of the new pair.
  EXPECT_EQ(w.assets.woods->value(), 3);
  ASSERT_TRUE(w.truck->PopMaterial("Wood", piece));
  EXPECT_EQ(piece, more[1]);
  EXPECT_EQ(w.assets.woods->value(), 2);
  // The logs on board hold columns 0 and 1. Column 2 is free just if the destroyed piece gave up
  // its cells as well as the one popped.
  EXPECT_EQ(w.truck->StackPoses()[2]->freeCells, 4);
}

TEST(TruckDataSpecs, ANewTrailerIsShownAndTheCargoIsReLaidFromTheFirstColumn) {
  TruckWorld w({1, 3, 0});
  std::vector<BuildingMaterial*> pieces = w.Load(4);
  // Three columns take three pieces of a whole column each; the fourth is refused and turns the
  // truck full.
  ASSERT_EQ(pieces.size(), 3u);
  ASSERT_FALSE(w.truck->HasSpace());
  w.Run(0.2f);
  BuildingMaterial* piece = nullptr;
  ASSERT_TRUE(w.truck->PopMaterial("Wood", piece));  // the middle one stays behind the first
  ASSERT_EQ(w.Load(1).size(), 1u);
  TruckSpecs::SetTrailersCount(2);
  EXPECT_TRUE(w.trailerObjects[1]->ActiveSelf());
  EXPECT_FALSE(w.trailerObjects[2]->ActiveSelf());
  EXPECT_EQ(w.truck->StackPoses().size(), 6u);
  // The larger layout builds new columns, so the pieces must point at those; a pointer to an old
  // column would no longer be in the list.
  EXPECT_EQ(pieces[0]->GetStackPos(), w.truck->StackPoses()[0].get());
  EXPECT_EQ(pieces[1]->GetStackPos(), w.truck->StackPoses()[1].get());
  TruckSpecs::SetTrailersCapacity(1);  // never in play: a layout too small for the cargo
  // Two trailers of one column offer room for two of the three pieces. The third is reported in
  // the log and stays part of the cargo without a place.
  EXPECT_EQ(w.truck->StackPoses().size(), 2u);
  EXPECT_NE(w.GetLog().lines.back().find("found no column"), std::string::npos);
  EXPECT_EQ(w.truck->MaterialStackCount("Wood"), 3) << "no piece is lost";
}

TEST(TruckDataCheck, TheLoaderRefusesATruckWithoutCellsAndAPieceWithoutCells) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  // Three faults in one text: no cells in a column, a second trailer without its transform, and a
  // log that takes no cells.
  const char* text = R"({"name": "t", "objects": [{"name": "Truck", "children": [{"name": "Cargo"}],
    "components": {"CarriageData": {"stackCellsCount": 0,
      "trailers": [{"transform": "@Truck/Cargo"}, {}]}}},
    {"name": "Log", "components": {"WoodData": {"requiredCells": 0}}}]})";
  EXPECT_FALSE(session->Content().BuildSceneText(text, "t.json", "", errors));
  // One load has to report the three faults together, in whatever order, so the messages are
  // joined and searched as one text, which is also printed if a search fails.
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  EXPECT_NE(all.find("Truck: CarriageData.stackCellsCount: a column needs at least 1 cell"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("CarriageData.trailers[1].transform"), std::string::npos) << all;
  EXPECT_NE(all.find("Log: WoodData.requiredCells: a piece takes at least 1 cell"),
            std::string::npos)
      << all;
}

}  // namespace
}  // namespace hw
