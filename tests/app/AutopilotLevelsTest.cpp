// The autopilot through the haulwright executable, as a release engineer runs it: from a fresh
// store in a temporary --data-dir, `haulwright --headless --autopilot --levels N`, then the
// store read back with `haulwright prefs list`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "buildings/Building.h"
#include "platform/engine/Scene.h"
#include "support/ShippedSession.h"
#include "support/Spawn.h"
#include "support/TempDir.h"
#include "tutorials/Tutorial.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kContent = HW_CONTENT_DIR;

struct Outcome {
  int code = -1;
  std::string out, err;
};

class AutopilotLevels : public ::testing::Test {
 protected:
  // The executable with `args` and this test's data directory (no shell).
  // `environment` entries ("NAME=value") are added to this process's, in place of any of the
  // same name.
  Outcome Haulwright(std::vector<std::string> args, std::vector<std::string> environment = {}) {
    args.insert(args.begin(), HW_EXE);
    args.push_back("--data-dir");
    args.push_back(dir.File("data"));
    const std::string outPath = dir.File("out.txt"), errPath = dir.File("err.txt");
    Outcome run;
    run.code =
        test::Spawn(std::move(args), test::SpawnOptions{outPath, errPath, std::move(environment)});
    run.out = test::ReadFile(outPath);
    run.err = test::ReadFile(errPath);
    return run;
  }

  // The store as `prefs list` shows it.
  std::map<std::string, std::string> Store() {
    const Outcome list = Haulwright({"prefs", "list"});
    EXPECT_EQ(list.code, 0) << list.err;
    std::map<std::string, std::string> store;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) store[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return store;
  }

  // The level scenes in play order, and the site names of a scene, from the content.
  static std::vector<std::string> SceneList(const std::string& content) {
    std::ifstream in(content + "/assets.json");
    const Json assets = Json::parse(in, nullptr, false);
    return assets.at("LevelScenes").at("scenes").get<std::vector<std::string>>();
  }
  // The construction sites and the tutorials (their done flags are their class names) of a
  // content scene, as the game builds it.
  struct Contents {
    std::vector<std::string> sites, tutorials;
  };
  static Contents Scene(const std::string& scene) {
    static std::map<std::string, Contents> known;
    if (auto it = known.find(scene); it != known.end()) return it->second;
    auto session = test::ShippedSession();
    std::vector<std::string> errors;
    Contents contents;
    if (!session || !session->StartScene(scene, errors)) {
      ADD_FAILURE() << scene << ": " << ::testing::PrintToString(errors);
      return contents;
    }
    const hw::Scene& built = *session->GetGame().ActiveScene();
    for (const Building* b : built.FindObjectsOfType<Building>(true))
      contents.sites.push_back(b->buildingName);
    for (const TutorialBase* t : built.FindObjectsOfType<TutorialBase>(true))
      contents.tutorials.push_back(t->Type().name);
    known[scene] = contents;
    return contents;
  }

  // The prices of the skins the shop sells, from the content: its items' prices, less those of
  // the skins a new player owns.
  static std::vector<int> PricesOnSale(const std::string& content) {
    const auto read = [&](const std::string& file) {
      std::ifstream in(content + "/templates/" + file + ".json");
      return Json::parse(in, nullptr, false);
    };
    std::vector<int> prices;
    const std::function<void(const Json&)> walk = [&](const Json& o) {
      if (o.contains("components") && o["components"].contains("ShopItemBtn")) {
        const Json& item = o["components"]["ShopItemBtn"];
        const std::string skin = item.value("skin", "").substr(std::string("template:").size());
        const Json model = read(skin);
        if (!model["components"]["PlayerSkin"].value("defaultUnlocked", false))
          prices.push_back(item.value("price", 0));
      }
      if (o.contains("children"))
        for (const Json& child : o["children"]) walk(child);
    };
    walk(read("Shop"));
    std::sort(prices.begin(), prices.end());
    return prices;
  }
  // The money printed in a line of the autopilot ("...; money N").
  static int Money(const std::string& line) {
    const size_t at = line.rfind("money ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 6));
  }

  // Every line of `text` that contains `part`.
  static std::vector<std::string> Lines(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
  }

  test::TempDir dir{"hw-autopilot"};
};

// Both cycles of the scene list from a fresh store (levels 1 to 12 with six scenes): every
// scene twice, the second time under new level numbers. The store then holds the next level,
// each played level's sites complete under that level's number, and every tutorial of the
// played scenes done; each level won printed one line.
TEST_F(AutopilotLevels, WinsBothCyclesOfTheLevelsFromAFreshStore) {
  const std::vector<std::string> scenes = SceneList(kContent);
  ASSERT_FALSE(scenes.empty());
  const int levels = static_cast<int>(std::min<size_t>(2 * scenes.size(), 12));
  const Outcome run = Haulwright({"--headless", "--autopilot", "--levels", std::to_string(levels)});
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  const std::map<std::string, std::string> store = Store();
  EXPECT_EQ(store.count("RLN") ? store.at("RLN") : "", std::to_string(levels + 1));
  const std::vector<std::string> won = Lines(run.out, " won in ");
  ASSERT_EQ(won.size(), static_cast<size_t>(levels)) << run.out;
  for (int level = 1; level <= levels; ++level) {
    const std::string& scene = scenes[static_cast<size_t>(level - 1) % scenes.size()];
    EXPECT_NE(won[static_cast<size_t>(level - 1)].find("level " + std::to_string(level) + " (" +
                                                       scene + ") won"),
              std::string::npos)
        << won[static_cast<size_t>(level - 1)];
    const Contents contents = Scene(scene);
    EXPECT_FALSE(contents.sites.empty()) << scene;
    for (const std::string& site : contents.sites) {
      const std::string key = std::to_string(level) + "_" + site;
      EXPECT_EQ(store.count(key) ? store.at(key) : "", "1") << key << " in " << scene;
    }
    for (const std::string& tutorial : contents.tutorials)
      EXPECT_EQ(store.count(tutorial) ? store.at(tutorial) : "", "1")
          << tutorial << " of " << scene << " not done";
  }

  // The money after each level: it never falls (nothing is bought), buys the cheapest skin on
  // sale by the end of level 3 and every skin by the end of level 12.
  const std::vector<int> prices = PricesOnSale(kContent);
  ASSERT_FALSE(prices.empty());
  std::vector<int> money;
  for (const std::string& line : won) money.push_back(Money(line));
  for (size_t level = 1; level < money.size(); ++level)
    EXPECT_GE(money[level], money[level - 1]) << "level " << level + 1;
  ASSERT_GE(money.size(), 3u);
  EXPECT_GE(money[2], prices.front()) << "after level 3";
  if (levels == 12) {
    int all = 0;
    for (int price : prices) all += price;
    EXPECT_GE(money[11], all) << "after level 12";
  }
  EXPECT_EQ(store.count("PlayerMoney") ? store.at("PlayerMoney") : "",
            std::to_string(money.back()));
}

// Three levels from a fresh store, then the shop from the fourth level's start screen: the
// money earned buys the cheapest skin on sale (Lagoon), which the truck then wears.
TEST_F(AutopilotLevels, AfterThreeLevelsTheMoneyEarnedBuysTheCheapestSkin) {
  const Outcome run = Haulwright({"--headless", "--autopilot", "--levels", "3", "--quiet"});
  ASSERT_EQ(run.code, 0) << run.err;
  const int earned = std::stoi(Store()["PlayerMoney"]);
  const std::vector<int> prices = PricesOnSale(kContent);
  ASSERT_FALSE(prices.empty());
  ASSERT_GE(earned, prices.front());
  const std::string dump = dir.File("shop.json");
  const Outcome shop =
      Haulwright({"run", "--scene", SceneList(kContent)[3], "--frames", "30", "--input",
                  std::string(HW_FIXTURES_DIR) + "/../scenarios/shop_buy.jsonl", "--dump", dump});
  ASSERT_EQ(shop.code, 0) << shop.err;
  const std::map<std::string, std::string> store = Store();
  EXPECT_EQ(store.count("skin_Lagoon_Unlock") ? store.at("skin_Lagoon_Unlock") : "", "1");
  EXPECT_EQ(store.count("skin_Lagoon_Selected") ? store.at("skin_Lagoon_Selected") : "", "1");
  EXPECT_EQ(store.count("PlayerMoney") ? store.at("PlayerMoney") : "",
            std::to_string(earned - prices.front()));
}

// A copy of the shipped content whose first level has no trees: its Cabin can never be built.
std::string ContentWithoutTrees(const test::TempDir& dir) {
  const std::string content = dir.File("content");
  fs::copy(kContent, content, fs::copy_options::recursive);
  const std::string scene = content + "/scenes/clearing.json";
  Json json;
  {
    std::ifstream in(scene);
    json = Json::parse(in);
  }
  Json& objects = json["objects"];
  for (auto it = objects.begin(); it != objects.end();)
    it = it->value("name", "") == "Jungle" ? objects.erase(it) : it + 1;
  std::ofstream(scene, std::ios::trunc) << json.dump(1);
  return content;
}

// Ten minutes of game time, headless, take well under a second: the run fails then, naming the
// level, the scene and what the autopilot was waiting for, after a progress line every five
// seconds of game time; --quiet keeps standard output empty and the failure on standard error.
TEST_F(AutopilotLevels, ALevelNotWonInTenMinutesFailsNamingWhatItWaitedFor) {
  const std::string content = ContentWithoutTrees(dir);
  const Outcome run =
      Haulwright({"--headless", "--autopilot", "--levels", "1", "--content", content});
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find("level 1 (scene clearing) not won within 600 s of game time"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("waiting for: trees to cut (none in the level)"), std::string::npos)
      << run.err;
  const std::vector<std::string> progress = Lines(run.out, "autopilot: level 1 (clearing)");
  EXPECT_GE(progress.size(), 115u);
  EXPECT_LE(progress.size(), 121u);
  EXPECT_EQ(Store().count("RLN"), 0u) << "nothing was won";

  const Outcome quiet =
      Haulwright({"--headless", "--autopilot", "--levels", "1", "--quiet", "--content", content});
  EXPECT_NE(quiet.code, 0);
  EXPECT_EQ(quiet.out, "");
  EXPECT_NE(quiet.err.find("not won within"), std::string::npos) << quiet.err;
}

#if HW_HAS_FRONTEND
// The same autopilot in the game window (SDL's offscreen driver, a small window, frames of
// 1/60 s): it wins the first level and closes the window.
TEST_F(AutopilotLevels, PlaysInTheWindowToo) {
  const Outcome run = Haulwright(
      {"--autopilot", "--levels", "1", "--frames", "20000", "--size", "180x320"},
      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Lines(run.out, "level 1 (clearing) won in ").size(), 1u) << run.out;
  EXPECT_EQ(Store()["RLN"], "2");
}
#endif

// Content whose start scene never leads to a level: the same limit, and the message says so.
TEST_F(AutopilotLevels, NoLevelWithinTenMinutesFailsSayingSo) {
  const Outcome run = Haulwright({"--headless", "--autopilot", "--quiet", "--content",
                                  std::string(HW_FIXTURES_DIR) + "/content/play"});
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find("no level played within 600 s of game time"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace hw
