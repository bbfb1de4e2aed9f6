// Live reload: a change to the content folder reloads the running level on the new files and
// keeps the player's store; a file that does not load leaves the running level as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Autopilot.h"
#include "app/ContentWatch.h"
#include "app/GameSession.h"
#include "app/PlayLoop.h"
#include "core/Feedback.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiText.h"
#include "skins/CoinFlight.h"
#include "support/TempDir.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content and a session on it that plays the clearing.
class Watched : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(HW_CONTENT_DIR, content, fs::copy_options::recursive);
    GameOptions options;
    options.contentDir = content;
    options.persistent = false;
    options.echoLog = false;
    std::vector<std::string> errors;
    session = GameSession::Create(options, errors);
    ASSERT_TRUE(session) << ::testing::PrintToString(errors);
    ASSERT_TRUE(session->StartScene("clearing", errors)) << ::testing::PrintToString(errors);
    session->GetGame().Frame(1.0f / 60.0f);
  }
  // Replaces `from` by `to` in the content file `file`.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = test::ReadFile(content + "/" + file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(content + "/" + file, std::ios::binary | std::ios::trunc) << text;
  }
  // Plays `frames` frames as a player would (the autopilot: the start screen tapped away first).
  void Play(int frames) {
    Autopilot pilot(AutopilotOptions{nullptr, 0.0, 0, 600.0});
    LoopOptions o;
    o.frames = frames;
    o.input = [&pilot](Game& g, int) { pilot.Step(g); };
    PlayLoop(session->GetGame(), o).Run();
  }
  int Reward() {
    auto rewards = session->GetGame().ActiveScene()->FindObjectsOfType<SiteReward>(true);
    return rewards.empty() ? -1 : rewards.front()->reward;
  }

  test::TempDir dir;
  std::string content = dir.File("content");
  std::unique_ptr<GameSession> session;
};

TEST_F(Watched, AChangeReloadsTheLevelOnTheNewFilesAndKeepsTheStore) {
  session->GetGame().Prefs().SetInt("designer.kept", 7);
  session->GetGame().Prefs().SetString("designer.text", "still here");
  ContentWatch watch(content, 0.0);
  EXPECT_FALSE(watch.Poll()) << "nothing changed yet";
  EXPECT_EQ(Reward(), 40);

  Edit("scenes/clearing.json", "\"reward\": 40", "\"reward\": 145");
  ASSERT_TRUE(watch.Poll());
  EXPECT_EQ(watch.Changes(), std::vector<std::string>{"scenes/clearing.json"});
  std::vector<std::string> errors;
  ASSERT_TRUE(watch.Reload(session, errors)) << ::testing::PrintToString(errors);
  EXPECT_FALSE(watch.Poll()) << "the change was taken";
  EXPECT_EQ(session->GetGame().ActiveScene()->Name(), "clearing");
  EXPECT_EQ(Reward(), 145);
  EXPECT_EQ(session->GetGame().Prefs().GetInt("designer.kept"), 7);
  EXPECT_EQ(session->GetGame().Prefs().GetString("designer.text"), "still here");
}

TEST_F(Watched, AFileThatDoesNotLoadLeavesTheRunningLevelAsItWas) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* message;  // part of the first message
  } cases[] = {
      {"scenes/clearing.json", "\"reward\": 40", "\"reward\": \"lots\"", "SiteReward.reward"},
      // a template the running level does not use: the next one would meet it
      {"templates/Crates.json", "{", "{ broken", "Crates.json: not valid JSON"},
      {"assets/visual.json", "\"type\": \"Material\"", "\"type\": \"NoSuchAsset\"", "visual.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ContentWatch watch(content, 0.0);
    const std::string before = test::ReadFile(content + "/" + c.file);
    Game* game = &session->GetGame();
    Scene* scene = game->ActiveScene();
    Edit(c.file, c.from, c.to);
    ASSERT_TRUE(watch.Poll());
    std::vector<std::string> errors;
    EXPECT_FALSE(watch.Reload(session, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    EXPECT_TRUE(watch.Refused());
    EXPECT_EQ(&session->GetGame(), game) << "the same session plays on";
    EXPECT_EQ(session->GetGame().ActiveScene(), scene) << "the same level";
    EXPECT_EQ(Reward(), 40);
    // in play, the message is on screen
    Play(90);
    ToastManager* toast = ToastManager::Instance();
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->toastTxt);
    watch.Frame(session->GetGame());
    Play(30);
    EXPECT_EQ(toast->toastTxt->text.rfind("Content refused: ", 0), 0u) << toast->toastTxt->text;
    EXPECT_EQ(toast->toastTxt->text.rfind(std::string("Content refused: ") + c.file, 0), 0u)
        << toast->toastTxt->text << ": the file from the content folder";

    // fixed: the next change loads
    std::ofstream(content + "/" + c.file, std::ios::binary | std::ios::trunc) << before;
    ASSERT_TRUE(watch.Poll());
    errors.clear();
    EXPECT_TRUE(watch.Reload(session, errors)) << ::testing::PrintToString(errors);
    EXPECT_FALSE(watch.Refused());
  }
}

}  // namespace
}  // namespace hw
