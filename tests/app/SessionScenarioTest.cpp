// Sessions through the haulwright executable and the shipped content, as a player meets them: a
// button whose handler fails, a data folder that cannot be written, a second game on the folder
// of a running one.
#include <unistd.h>

#include "platform/services/DataDirectory.h"
#include "platform/services/ReadOnlyFolder.h"
#include "support/ScenarioRun.h"

namespace hw {
namespace {

class SessionScenario : public test::ScenarioRun {
 protected:
  static std::string Text(const Json& dump, const std::string& path) {
    return Object(dump, path)["components"]["UiText"].value("text", "");
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary | std::ios::trunc) << text;
  }
};

// A tap on a button whose handler fails (here the next-level button of a scene without the
// managers it needs) is logged with the button and the handler, and the game plays on to the
// end of the run. It used to abort the process, losing what the store had not written yet.
TEST_F(SessionScenario, ABrokenButtonIsLoggedAndTheGamePlaysOn) {
  Write("menu.json", R"({ "name": "menu", "objects": [
    { "name": "Canvas", "components": { "Canvas": {}, "RectTransform": {} }, "children": [
      { "name": "Next", "components": {
          "RectTransform": { "sizeDelta": [400, 200] }, "GameplayPanel": {},
          "UiButton": { "onClick": ["@Canvas/Next:GameplayPanel.NextLevelBtn"] } } } ] } ] })");
  const Json dump = RunScene(dir + "/menu.json", 60, "tap_to_start.jsonl");
  ASSERT_TRUE(dump.is_object()) << err;
  EXPECT_EQ(dump["frames"], 60);
  EXPECT_NE(err.find("Canvas/Next: UiButton.onClick '@Canvas/Next:GameplayPanel.NextLevelBtn': "
                     "LevelManager.ForceNextLevel: no LevelManager in the scene"),
            std::string::npos)
      << err;
}

// A folder that cannot be written, holding level 6 and 120 money: the game plays level 6 (the
// harbour, the sixth scene) with the stored money, shows that nothing is saved, and leaves the
// folder as it was.
TEST_F(SessionScenario, AReadOnlyFolderPlaysTheStoredLevelAndSaysNothingIsSaved) {
  const std::string data = dir + "/data";
  ASSERT_EQ(Exe({"prefs", "set", "RLN", "6", "--data-dir", data}), 0) << err;
  ASSERT_EQ(Exe({"prefs", "set", "PlayerMoney", "120", "--data-dir", data}), 0) << err;
  Json dump;
  {
    test::ReadOnlyFolder readOnly(data);
    if (!readOnly.Usable()) GTEST_SKIP() << "this process can write to any folder";
    dump = RunScene("boot", 90, "read_only_folder.jsonl");
  }
  ASSERT_TRUE(dump.is_object()) << err;
  EXPECT_EQ(dump["scene"], "harbour");
  EXPECT_EQ(dump["store"].value("RLN", 0), 6);
  EXPECT_EQ(dump["store"].value("PlayerMoney", 0), 120);
  EXPECT_EQ(Text(dump, "HUD/Toast/Panel/Text"), "Progress is not being saved");
  EXPECT_TRUE(Active(dump, "HUD/Toast/Panel"));
  EXPECT_TRUE(Active(dump, "Screens/Gameplay/Content")) << "the tap started the level";
  EXPECT_NE(err.find("cannot be written: this session plays from the progress stored there "
                     "(read-only) and saves nothing"),
            std::string::npos)
      << err;
  ASSERT_EQ(Exe({"prefs", "list", "--data-dir", data}), 0) << err;
}

// A game already plays on the folder (this test holds its lock as one would): the run plays
// from the stored progress, says which game holds the folder, and writes nothing.
TEST_F(SessionScenario, ASecondGameOnTheFolderSavesNothing) {
  const std::string data = dir + "/data";
  ASSERT_EQ(Exe({"prefs", "set", "PlayerMoney", "300", "--data-dir", data}), 0) << err;
  DataFolderLock::Attempt running = DataFolderLock::Take(data);
  ASSERT_EQ(running.outcome, DataFolderLock::Outcome::Held);
  const Json dump = RunScene("clearing", 60, "shop_buy.jsonl");
  ASSERT_TRUE(dump.is_object()) << err;
  EXPECT_EQ(dump["store"].value("skin_Lagoon_Unlock", 0), 1) << "bought for the session";
  EXPECT_NE(err.find("another haulwright (process " + std::to_string(getpid()) +
                     ") is playing on the data directory " + data),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("saves nothing"), std::string::npos) << err;
  running.lock.reset();
  const Json after = RunScene("clearing", 1, "", "data");
  EXPECT_EQ(after["store"].value("PlayerMoney", 0), 300);
  EXPECT_FALSE(after["store"].contains("skin_Lagoon_Unlock"));
}

}  // namespace
}  // namespace hw
