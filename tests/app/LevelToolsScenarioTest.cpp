// The designer's tools through the executable: a map with the autopilot's route, the balance
// report's files, check's layout warnings on a level built to trip them, and a headless game
// that reloads its level as the designer edits it.
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/ScenarioRun.h"

namespace hw {
namespace {

class LevelTools : public test::ScenarioRun {};

TEST_F(LevelTools, MapDrawsTheLevelWithTheRouteItWon) {
  const std::string png = dir + "/quarry.png";
  ASSERT_EQ(Exe({"map", "--scene", "quarry", "--out", png, "--route", "--scale", "4"}), 0) << err;
  const std::string text = ReadFile(png);
  ASSERT_GT(text.size(), 1000u);
  EXPECT_EQ(text.substr(1, 3), "PNG");
}

TEST_F(LevelTools, MapRefusesAnUnknownSceneAndWritesNothing) {
  const std::string png = dir + "/none.png";
  EXPECT_EQ(Exe({"map", "--scene", "no_such_level", "--out", png}), 1);
  EXPECT_NE(err.find("no_such_level"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(png));
}

TEST_F(LevelTools, BalanceWritesEverySeedsLevels) {
  const std::string csv = dir + "/b.csv", svg = dir + "/b.svg";
  ASSERT_EQ(Exe({"balance", "--levels", "2", "--seeds", "3", "--csv", csv, "--svg", svg}), 0)
      << err;
  const std::string table = ReadFile(csv);
  for (const char* row : {"\n1,clearing,1,1,", "\n1,clearing,2,1,", "\n1,clearing,3,1,",
                          "\n2,quarry,1,1,", "\n2,quarry,2,1,", "\n2,quarry,3,1,"})
    EXPECT_NE(table.find(row), std::string::npos) << row << " in\n" << table;
  EXPECT_NE(ReadFile(svg).find("</svg>"), std::string::npos);
}

// A level whose crates stand in the site's zone: check still passes and says where they are.
TEST_F(LevelTools, CheckWarnsOfDecorationInAZone) {
  const std::string content = dir + "/content";
  std::filesystem::copy(HW_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  // the member order of a scene file is kept
  nlohmann::ordered_json scene =
      nlohmann::ordered_json::parse(ReadFile(content + "/scenes/clearing.json"));
  bool placed = false;
  for (auto& o : scene["objects"])
    if (o.value("name", "") == "Scenery") {
      o["children"].push_back(nlohmann::ordered_json::parse(
          R"({ "name": "InTheWay", "template": "Crates", "transform": { "position": [0, 0, 29] } })"));
      placed = true;
    }
  ASSERT_TRUE(placed);
  std::ofstream(content + "/scenes/clearing.json", std::ios::trunc) << scene.dump(1);
  ASSERT_EQ(Exe({"check", "--content", content}), 0) << err;
  EXPECT_NE(err.find("warning: scene 'clearing': decoration Scenery/InTheWay at (0.0, 29.0) "
                     "overlaps the site zone of Level/Sites/Cabin"),
            std::string::npos)
      << err;
}

// The game runs for four seconds of real time while a scene file is broken, then mended: the
// broken one is refused and the game plays on, the mended one is loaded.
TEST_F(LevelTools, WatchRefusesABrokenSceneAndLoadsTheMendedOne) {
  const std::string content = dir + "/content";
  std::filesystem::copy(HW_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const std::string file = content + "/scenes/clearing.json";
  const std::string good = ReadFile(file);
  std::thread designer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    std::ofstream(file, std::ios::trunc) << good.substr(0, good.size() / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    std::ofstream(file, std::ios::trunc) << good << "\n";
  });
  test::SpawnOptions o;
  o.stdoutPath = dir + "/out.txt";
  o.stderrPath = dir + "/err.txt";
  const int code = test::Spawn({HW_EXE, "--headless", "--watch", "--content", content, "--data-dir",
                                dir + "/data", "--scene", "clearing", "--frames", "240"},
                               o);
  designer.join();
  err = ReadFile(dir + "/err.txt");
  EXPECT_EQ(code, 0) << err;
  const std::string out = ReadFile(dir + "/out.txt");
  const size_t refused = out.find("watch: refused; the level plays on as it was");
  const size_t reloaded = out.find("watch: reloaded");
  EXPECT_NE(refused, std::string::npos) << out;
  EXPECT_NE(reloaded, std::string::npos) << out;
  EXPECT_LT(refused, reloaded) << out;
  EXPECT_NE(err.find("clearing.json: not valid JSON"), std::string::npos) << err;
}

}  // namespace
}  // namespace hw
