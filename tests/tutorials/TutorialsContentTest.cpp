// The shipped tutorial content, loaded as the game loads it: each level's manager with the
// arrow, the guide line and the screen arrow, the arrows' visible "TopDown" state, and the
// tutorial for trying the pointer out in the fixture scene tests/fixtures/tutorials/.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameSession.h"
#include "platform/render/Bounds.h"
#include "platform/ui/RectTransform.h"
#include "tutorials/TutorialManager.h"

namespace hw {
namespace {

std::unique_ptr<GameSession> Session() {
  GameOptions options;
  options.persistent = false;
  options.echoLog = false;
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  EXPECT_TRUE(session) << (errors.empty() ? "" : errors.front());
  return session;
}

TEST(TutorialsContent, EveryLevelHasItsManagerWithTheArrowTheGuideLineAndTheScreenArrow) {
  for (const char* level : {"clearing", "quarry", "sawmill"}) {
    auto session = Session();
    ASSERT_TRUE(session);
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(level, errors)) << level;
    Game& game = session->GetGame();
    for (int i = 0; i < 3; ++i) game.Frame(1.0f / 60);
    Scene& scene = *game.ActiveScene();
    GameObject* tutorials = scene.Find("Tutorials");
    ASSERT_NE(tutorials, nullptr) << level;
    auto* manager = tutorials->GetComponent<TutorialManager>();
    ASSERT_NE(manager, nullptr) << level;
    EXPECT_EQ(manager->Type().name,
              std::string(level == std::string("clearing") ? "TutorialManagerLevel1"
                                                           : "TutorialManager"));
    EXPECT_FALSE(manager->disabled) << level;
    EXPECT_EQ(manager->tutorialArrow.get(), scene.Find("Tutorials/Arrow")) << level;
    EXPECT_FALSE(manager->tutorialArrow->ActiveSelf()) << level;
    EXPECT_TRUE(manager->Tutorials().empty()) << level;

    const GameObject* line = scene.Find("Tutorials/GuideLine");
    ASSERT_NE(line, nullptr) << level;
    EXPECT_EQ(line->transform().LocalPosition(), TutorialBase::kHiddenGuidePosition) << level;
    EXPECT_NE(line->GetComponentInChildren<MeshRenderer>(true), nullptr) << level;
    EXPECT_NE(scene.Find("Tutorials/Arrow")->GetComponent<Animator>(), nullptr) << level;
    const GameObject* screenArrow = scene.Find("Tutorials/ScreenArrow/Arrow");
    ASSERT_NE(screenArrow, nullptr) << level;
    EXPECT_FALSE(screenArrow->ActiveSelf()) << level;
    EXPECT_NE(screenArrow->GetComponent<Animator>(), nullptr) << level;
    EXPECT_NE(screenArrow->GetComponent<RectTransform>(), nullptr) << level;

    CarriageData* truck = scene.FindObjectOfType<CarriageData>();
    ASSERT_NE(truck, nullptr) << level;
    ASSERT_TRUE(truck->tutorialArrowPos) << level;
    EXPECT_TRUE(truck->tutorialArrowPos->transform().IsChildOf(truck->transform())) << level;
  }
}

// The guide line reaches from the truck to the target only with a mesh 10 units long along
// its local z axis at scale 1.
TEST(TutorialsContent, TheGuideLineMeshIsTenUnitsLongAlongZ) {
  auto session = Session();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  GameObject* line = session->Content().Template("GuideLine", errors);
  ASSERT_NE(line, nullptr);
  const Bounds b = RendererBounds(*line);
  EXPECT_NEAR(b.size.z, TutorialBase::kGuideMeshLength, 1e-4f);
  EXPECT_NEAR(b.center.z, 0.0f, 1e-4f);
}

// "TopDown" is a state that shows: the arrow's model bobs above the point it stands on, and the
// screen arrow's picture over the point it is put at.
TEST(TutorialsContent, TheArrowsBobInTheirTopDownState) {
  struct Case {
    const char* arrow;
    const char* moving;  // the child that bobs (a RectTransform: its anchoredPosition)
  };
  const Case cases[] = {{"Tutorials/Arrow", "Model"}, {"Tutorials/ScreenArrow/Arrow", "Icon"}};
  for (const Case& c : cases) {
    auto session = Session();
    ASSERT_TRUE(session);
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene("clearing", errors));
    Game& game = session->GetGame();
    game.Frame(1.0f / 60);
    game.Frame(1.0f / 60);
    Scene& scene = *game.ActiveScene();
    GameObject& arrow = *scene.Find(c.arrow);
    GameObject& moving = *scene.Find(std::string(c.arrow) + "/" + c.moving);
    arrow.SetActive(true);
    auto* animator = arrow.GetComponent<Animator>();
    animator->SetBool("TopDown", true);
    auto height = [&] {
      if (auto* rect = moving.GetComponent<RectTransform>()) return rect->AnchoredPosition().y;
      return moving.transform().LocalPosition().y;
    };
    float low = height(), high = low;
    for (int i = 0; i < 60; ++i) {
      game.Frame(1.0f / 60);
      low = std::min(low, height());
      high = std::max(high, height());
    }
    EXPECT_EQ(animator->CurrentState(), "TopDown") << c.arrow;
    EXPECT_GT(high - low, 0.5f) << c.arrow;
    animator->SetBool("TopDown", false);
    game.Frame(1.0f / 60);
    game.Frame(1.0f / 60);
    EXPECT_EQ(animator->CurrentState(), "Idle") << c.arrow;
  }
}

// The fixture scene's tutorial points from the truck at the cabin: the arrow over the point,
// the line lying between at its length.
TEST(TutorialsContent, TheTryOutTutorialPointsAtItsTargetUntilTheTruckComesNear) {
  auto session = Session();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ASSERT_TRUE(
      session->StartScene(std::string(HW_FIXTURES_DIR) + "/tutorials/pointing.json", errors))
      << (errors.empty() ? "" : errors.front());
  Game& game = session->GetGame();
  for (int i = 0; i < 3; ++i) game.Frame(1.0f / 60);
  Scene& scene = *game.ActiveScene();
  const glm::vec3 target = scene.Find("CabinPoint")->transform().Position();
  GameObject& arrow = *scene.Find("Tutorials/Arrow");
  EXPECT_TRUE(arrow.ActiveSelf());
  EXPECT_EQ(arrow.transform().Position(), target);
  EXPECT_TRUE(arrow.GetComponent<Animator>()->GetBool("TopDown"));
  const glm::vec3 from =
      scene.FindObjectOfType<CarriageData>()->tutorialArrowPos->transform().Position();
  const Transform& line = scene.Find("Tutorials/GuideLine")->transform();
  EXPECT_NEAR(line.Position().x, (from.x + target.x) / 2, 1e-3f);
  EXPECT_NEAR(line.Position().z, (from.z + target.z) / 2, 1e-3f);
  EXPECT_NEAR(line.LocalScale().z, glm::distance(from, target) / 10.0f, 1e-3f);
  EXPECT_FALSE(session->GetGame().Prefs().HasKey("DebugTargetTutorial"));

  // The truck is put next to the cabin: the tutorial ends, hides the pointer and is done.
  scene.FindObjectOfType<CarriageData>()->transform().SetPosition({target.x, 0, target.z - 2});
  game.Frame(1.0f / 60);
  game.Frame(1.0f / 60);
  EXPECT_FALSE(arrow.ActiveSelf());
  EXPECT_EQ(line.LocalPosition(), TutorialBase::kHiddenGuidePosition);
  EXPECT_EQ(session->GetGame().Prefs().GetInt("DebugTargetTutorial"), 1);
}

}  // namespace
}  // namespace hw
