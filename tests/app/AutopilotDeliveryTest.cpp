// The autopilot delivering in the shipped levels, in process: a truck given its load (pieces
// handed over the way a producer hands them) is driven through the pointer alone to where the
// load is wanted, until the level is won and the victory screen's button is tapped.
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "buildings/BuildingMaterial.h"
#include "buildings/FactoryBuilding.h"
#include "buildings/TaskableBuilding.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiRouting.h"
#include "truck/CarriageData.h"

namespace hw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AutopilotPlay : public ::testing::Test {
 protected:
  void Open(const std::string& scene) {
    GameOptions options;
    options.persistent = false;
    options.echoLog = false;
    std::vector<std::string> errors;
    session = GameSession::Create(options, errors);
    ASSERT_TRUE(session) << ::testing::PrintToString(errors);
    AutopilotOptions o;
    o.out = nullptr;
    pilot = std::make_unique<Autopilot>(o);
    game().inputStep = [this](Game& g) {
      pilot->Step(g);
      RouteUiInput(g);
    };
    ASSERT_TRUE(session->StartScene(scene, errors)) << ::testing::PrintToString(errors);
  }
  void TearDown() override {
    if (session) game().inputStep = nullptr;
  }

  Game& game() { return session->GetGame(); }
  Scene& scene() { return *game().ActiveScene(); }
  CarriageData* Truck() { return scene().FindObjectOfType<CarriageData>(); }

  // Frames until `done()` or `seconds` of game time; false when the time ran out.
  template <class F>
  bool RunUntil(F&& done, double seconds) {
    const double end = game().TimeExact() + seconds;
    while (!done()) {
      if (game().TimeExact() >= end) return false;
      game().Frame(kFrame);
    }
    return true;
  }

  // `count` pieces of the template handed to the truck as one batch; how many it took.
  int LoadPieces(const std::string& pieceTemplate, int count) {
    std::vector<std::string> errors;
    GameObject* shape = session->Content().Template(pieceTemplate, errors);
    CarriageData* truck = Truck();
    if (!shape || !truck) return 0;
    int accepted = 0;
    for (int i = 0; i < count; ++i) {
      GameObject& piece =
          scene().Instantiate(*shape, truck->transform().Position(), glm::quat(1, 0, 0, 0));
      piece.SetActive(false);
      if (!truck->LoadBuildingMaterial(piece.GetComponent<BuildingMaterial>())) {
        scene().Destroy(piece);
        break;
      }
      ++accepted;
    }
    if (accepted > 0) truck->AddUI(accepted);
    return accepted;
  }

  // Past the start screen: the autopilot's tap has started the level.
  void Started() {
    ASSERT_TRUE(RunUntil([&] { return Truck() && Truck()->IsMoving == false && Started_(); }, 3))
        << "the start screen is still up";
  }
  bool Started_() {
    GameObject* content = scene().Find("Screens/Start/Content");
    return content && !content->ActiveInHierarchy() && game().FrameCount() > 40;
  }

  std::unique_ptr<GameSession> session;
  std::unique_ptr<Autopilot> pilot;
};

TEST_F(AutopilotPlay, DrivesAFullTruckOfLogsToTheCabinAndTapsOnToTheNextLevel) {
  Open("clearing");
  Started();
  ASSERT_EQ(LoadPieces("WoodPiece", 30), 30);
  ASSERT_TRUE(RunUntil([&] { return pilot->LevelsWon() == 1; }, 20)) << pilot->Waiting();
  EXPECT_EQ(game().Prefs().GetInt("RLN"), 2);
  EXPECT_EQ(game().Prefs().GetInt("1_Cabin"), 1);
  EXPECT_EQ(Truck()->MaterialStackCount("Wood"), 0);
  ASSERT_TRUE(RunUntil([&] { return scene().Name() == "quarry"; }, 10))
      << "the victory screen's button was not tapped: " << pilot->Waiting();
  EXPECT_FALSE(pilot->Failed());
}

// 28 logs: 6 for the Barn, 10 to unlock the carpentry, 12 for the planks the Barn wants.
TEST_F(AutopilotPlay, PaysForTheCarpentryFeedsItAndBringsThePlanksToTheBarn) {
  Open("sawmill");
  Started();
  ASSERT_EQ(LoadPieces("WoodPiece", 28), 28);
  CarpentryBuilding* house = CarpentryBuilding::Instance();
  ASSERT_NE(house, nullptr);
  ASSERT_TRUE(RunUntil([&] { return pilot->LevelsWon() == 1; }, 40)) << pilot->Waiting();
  EXPECT_TRUE(house->IsUnlocked());
  EXPECT_EQ(game().Prefs().GetInt("1_Barn"), 1);
  EXPECT_EQ(Truck()->MaterialStackCount("Wood") + Truck()->MaterialStackCount("WoodPlank"), 0);
}

}  // namespace
}  // namespace hw
