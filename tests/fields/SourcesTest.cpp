/*
 * Checks what a finished cut brings to the truck, and which scenes the content loader refuses. A
 * producer offers its pieces to the truck, which accepts those it has room for at once and lets
 * them arrive frame by frame, raising the stock counter on arrival; the rest are discarded. The
 * loader tests build small scenes from text and read the collected errors. The area tests move
 * colliders in and out of the jungle to see when growth is allowed, which depends on the area
 * having met a truck first.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "fields/FieldFixture.h"
#include "fields/Sources.h"
#include "platform/animation/PlatformTypes.h"
#include "platform/content/ContentLoader.h"

namespace hw {
namespace {

using test::FieldWorld;

// The pieces left in the scene outside the truck (the template scene is not counted).
int LooseLogs(FieldWorld& f) {
  int n = 0;
  // Hidden pieces are searched as well, because a forgotten one could be inactive. Those already
  // marked for destruction or holding a place on the truck's stack are not loose.
  for (WoodData* log : f.w.scene->FindObjectsOfType<WoodData>(true))
    if (!log->gameObject().PendingDestroy() && !log->GetStackPos()) ++n;
  return n;
}

TEST(ResourceProducer, ACutLoadsWhatFitsShowsItsCountAndDiscardsTheRest) {
  struct Case {
    int room;    // free columns before the cut
    int count;   // the producer's yield
    int loaded;  // pieces loaded by the cut
    std::vector<std::string> labels;
  };
  // With one free column and a yield of two, one piece is loaded and the label says "+1": it
  // counts what was accepted, not what was cut. A full truck or a yield of zero or less shows no
  // label.
  const Case cases[] = {{12, 2, 2, {"+2"}}, {1, 2, 1, {"+1"}}, {1, 3, 1, {"+1"}},
                        {0, 2, 0, {}},      {12, 0, 0, {}},    {12, -1, 0, {}}};
  for (const Case& c : cases) {
    FieldWorld f;  // 2 trailers x 6 columns of one piece
    f.w.Load(12 - c.room);
    // Lets the preloaded pieces settle before the counts and labels are taken as a baseline.
    f.Run(0.3f);
    f.trees[0].producer->count = c.count;
    const int before = f.Loaded();
    const size_t labels = f.w.LabelTexts().size();
    f.trees[0].producer->OnCutFinished(f.Truck());
    f.Run(0.2f);
    EXPECT_EQ(f.Loaded() - before, c.loaded) << c.room << " free, count " << c.count;
    const std::vector<std::string> all = f.w.LabelTexts();
    // Only the labels added since the baseline are compared, so any shown earlier do not disturb
    // the result.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(labels), all.end()),
              c.labels)
        << c.room << " free, count " << c.count;
    EXPECT_EQ(LooseLogs(f), 0) << "no piece stays in the world";
    EXPECT_TRUE(f.logTemplate->ActiveSelf()) << "the template is shown again";
  }
}

TEST(ResourceProducer, TheStockCounterRisesAsPiecesArriveNotWhenAccepted) {
  FieldWorld f;
  GameResourceOf<int>& woods = *f.w.assets.woods;
  ASSERT_EQ(woods.value(), 0);
  f.trees[0].producer->OnCutFinished(f.Truck());
  EXPECT_EQ(f.Loaded(), 2) << "accepted at once";
  EXPECT_EQ(woods.value(), 0) << "none has arrived yet";
  for (const auto& arriving : f.Truck().LoadingMaterials())
    EXPECT_FALSE(arriving.piece->gameObject().ActiveSelf()) << "hidden until it arrives";
  // One piece arrives per frame, so the counter goes 0, 1, 2 and then stays, although both were
  // accepted before the first frame.
  f.w.game.Frame(0.02f);
  EXPECT_EQ(woods.value(), 1);
  f.w.game.Frame(0.02f);
  EXPECT_EQ(woods.value(), 2);
  f.Run(0.1f);
  EXPECT_EQ(woods.value(), 2);
  EXPECT_EQ(f.w.LabelTexts(), std::vector<std::string>{"+2"});
}

TEST(ResourceProducer, TheTruckProducerLoadsItsCountOfAKindOnRequest) {
  FieldWorld f;
  auto* manual = f.Truck().gameObject().AddComponent<ManualBuildingMaterialProducer>();
  EXPECT_EQ(manual->carriage.get(), &f.Truck());
  manual->woodPrefab = f.logTemplate->GetComponent<WoodData>();
  manual->count = 5;
  manual->ProduceMaterialOfKind("Wood");
  EXPECT_EQ(f.Loaded(), 5);
  // Only the wood template was set, so this request loads nothing and leaves a line in the log
  // instead of failing.
  manual->ProduceMaterialOfKind("Brick");
  EXPECT_EQ(f.Loaded(), 5);
  EXPECT_NE(f.w.GetLog().lines.back().find("no template of 'Brick'"), std::string::npos);
}

TEST(ResourceProducer, ContentCheckRefusesAPieceTemplateTheTruckCannotTake) {
  struct Case {
    const char* piece;  // the template's components
    bool refused;
  };
  // The truck below has stackCellsCount 4: a piece needing 4 cells just fits and one needing 5 is
  // refused. The last template has no material component at all.
  const Case cases[] = {{R"({"WoodData": {"requiredCells": 4}})", false},
                        {R"({"WoodData": {"requiredCells": 1}})", false},
                        {R"({"WoodData": {"requiredCells": 5}})", true},
                        {R"({"MeshRenderer": {}})", true}};
  for (const Case& c : cases) {
    Game game;
    TypeRegistry types;
    RegisterPlatformTypes(types);
    RegisterGameTypes(types);
    // The path need not exist, since assets and scene are both handed over as text.
    ContentLoader loader(game, types, "/nonexistent");
    std::vector<std::string> errors;
    ASSERT_TRUE(loader.LoadAssetTexts({}, errors));
    const std::string scene = std::string(R"({"name": "field", "objects": [
      {"name": "Truck", "components": {"CarriageData": {"stackCellsCount": 4}}},
      {"name": "Log", "components": )") +
                              c.piece + R"(},
      {"name": "Tree", "components": {"TreeData": {"resourcesAreaData": "@Jungle"},
        "WoodsBunch": {"materialSourceData": "@Tree", "materialPrefab": "@Log", "count": 2}}},
      {"name": "Jungle", "components": {"JungleData": {}}}]})";
    auto built = loader.BuildSceneText(scene, "field.json", "", errors);
    EXPECT_EQ(built == nullptr, c.refused) << c.piece;
    // The messages are joined, so the check depends on neither their number nor their order; one
    // of them must name the field.
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    if (c.refused) {
      EXPECT_NE(all.find("materialPrefab"), std::string::npos) << all;
    }
  }
}

TEST(BuildingMaterialSource, ContentCheckNamesASourceWithoutItsArea) {
  Game game;
  TypeRegistry types;
  RegisterPlatformTypes(types);
  RegisterGameTypes(types);
  ContentLoader loader(game, types, "/nonexistent");
  std::vector<std::string> errors;
  ASSERT_TRUE(loader.LoadAssetTexts({}, errors));
  auto built = loader.BuildSceneText(
      R"j({"name": "field", "objects": [{"name": "Rock (3)", "components": {"RockData": {}}}]})j",
      "field.json", "", errors);
  EXPECT_EQ(built, nullptr);
  // Exactly one message is expected, which also makes errors[0] valid. It has to name both the
  // object and the missing field, so the scene's author can find it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Rock (3)"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("RockData.resourcesAreaData"), std::string::npos) << errors[0];
}

TEST(ResourcesAreaData, CanGrowIsFalseWhileAnyTruckColliderIsInside) {
  FieldWorld f;  // the jungle's volume spans z 10..30
  ResourcesAreaData& jungle = *f.jungle;
  f.DriveTo(-20.0f, 3);
  EXPECT_TRUE(jungle.CanGrow()) << "never entered";
  // The area learns of a truck only from a collider's report, so it stays null until the first
  // contact.
  EXPECT_EQ(jungle.carriage.get(), nullptr);

  f.DriveTo(8.5f);  // the blade (z 10.7..11.3) is in, the body (z 7..10) is not
  EXPECT_FALSE(jungle.CanGrow());
  EXPECT_EQ(jungle.carriage.get(), &f.Truck());
  f.DriveTo(20.0f, 3);
  EXPECT_FALSE(jungle.CanGrow());

  // The blade leaves (z 30.7..) while the body (z 29..32) stays: the exit sets CanGrow and the
  // body's stay report of the same physics step clears it again.
  f.DriveTo(28.4f);
  EXPECT_FALSE(jungle.CanGrow());
  f.DriveTo(40.0f);
  // At z 40 blade and body are both past the volume's end at z 30, so no stay report follows to
  // clear the flag again.
  EXPECT_TRUE(jungle.CanGrow());
}

TEST(ResourcesAreaData, AReportWithoutATruckBeforeOneIsKnownIsIgnored) {
  FieldWorld f;
  ResourcesAreaData& jungle = *f.jungle;
  GameObject& crate = f.w.scene->CreateObject("Crate");
  // The crate gets a body and a collider of its own, so it can enter the volume without any truck.
  crate.AddComponent<KinematicBody>();
  crate.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  crate.transform().SetPosition({0, 1, 20});
  f.w.game.Frame(0.02f);
  EXPECT_TRUE(jungle.CanGrow()) << "no truck on the crate: nothing changes";
  EXPECT_EQ(jungle.carriage.get(), nullptr);
  crate.transform().SetPosition({0, 1, -40});
  f.w.game.Frame(0.02f);
  EXPECT_TRUE(jungle.CanGrow());

  // Once the truck is known, any collider's report counts (the area trusts its layers).
  f.DriveTo(20.0f);
  f.DriveTo(-20.0f);
  // Driving in has made the truck known and driving out has freed the area, so the crate alone
  // explains the change that follows.
  ASSERT_TRUE(jungle.CanGrow());
  crate.transform().SetPosition({0, 1, 20});
  f.w.game.Frame(0.02f);
  EXPECT_FALSE(jungle.CanGrow());
}

}  // namespace
}  // namespace hw
