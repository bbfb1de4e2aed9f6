// The words of the first minute and of the win, as a new player who follows the arrows reads
// them in level 1: the level number, the goal line as the truck fills and the Cabin fills,
// and the victory card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GuidedPlayer.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiText.h"
#include "support/ShippedSession.h"

namespace hw {
namespace {

std::string TextAt(Scene& scene, const char* path) {
  const GameObject* o = scene.Find(path);
  const UiText* text = o ? o->GetComponent<UiText>() : nullptr;
  return text ? text->Text() : "(none)";
}

TEST(Goal, TheFirstLevelTellsTheGoalInWordsAndTheCardNamesWhatWasBuilt) {
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  Game& game = session->GetGame();
  game.Input().screenSize = {720, 1280};
  std::vector<std::string> errors;
  ASSERT_TRUE(session->StartScene("boot", errors)) << ::testing::PrintToString(errors);
  GuidedOptions options;
  options.levels = 1;
  GuidedPlayer player(options);
  game.inputStep = [&player](Game& g) { player.Step(g); };

  std::vector<std::string> lines;  // the goal lines in the order they showed
  std::string level, title, built;
  int after = 0;  // frames after the win, for the victory card
  for (int frame = 0; frame < 3 * 60 * 60 && after < 8 * 60; ++frame) {
    if (player.Finished()) {
      game.inputStep = nullptr;
      ++after;
    }
    game.Frame(1.0f / 60.0f);
    Scene& scene = *game.ActiveScene();
    const GameObject* goal = scene.Find("Screens/Gameplay/Content/Goal");
    if (goal && goal->ActiveInHierarchy()) {
      level = TextAt(scene, "Screens/Gameplay/Content/Goal/Level");
      const std::string line = TextAt(scene, "Screens/Gameplay/Content/Goal/Line");
      if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
    const GameObject* card = scene.Find("Screens/Victory/Content");
    if (card && card->ActiveInHierarchy() && title.empty()) {
      title = TextAt(scene, "Screens/Victory/Content/Card/Title");
      built = TextAt(scene, "Screens/Victory/Content/Card/Subtitle");
    }
  }
  game.inputStep = nullptr;
  ASSERT_TRUE(player.Finished() && !player.Failed()) << player.Failure();
  EXPECT_EQ(level, "Level 1");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "Fill the truck: 0/30");

  // the fill climbs as the player cuts, to a full truck; then the Cabin's count goes down to 1
  size_t i = 0;
  int load = -1;
  for (; i < lines.size() && lines[i].rfind("Fill the truck: ", 0) == 0; ++i) {
    const int now = std::stoi(lines[i].substr(16));
    EXPECT_GT(now, load) << lines[i];
    load = now;
  }
  EXPECT_EQ(load, 28) << "the last fill before the truck is full (cuts bring 2)";
  ASSERT_LT(i, lines.size());
  EXPECT_EQ(lines[i], "Bring 30 wood to the Cabin");
  int owed = 31;
  for (; i < lines.size() && lines[i].rfind("Bring ", 0) == 0; ++i) {
    const int now = std::stoi(lines[i].substr(6));
    EXPECT_EQ(now, owed - 1) << lines[i] << ": one piece landed";
    owed = now;
  }
  EXPECT_EQ(owed, 1);
  EXPECT_EQ(title, "Level 1 complete!");
  EXPECT_EQ(built, "You built the Cabin");
}

}  // namespace
}  // namespace hw
