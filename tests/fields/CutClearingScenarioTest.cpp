// tests/scenarios/cut_clearing.jsonl through the haulwright executable and the shipped content,
// as a tester runs it: the truck drives from its start into the jungle of clearing, cuts its way
// in, and comes back out. tests/scenarios/full_truck.jsonl: it cuts until its last cell is
// filled, then drives into one more tree.
#include <gtest/gtest.h>

#include <string>

#include "support/ScenarioRun.h"

namespace hw {
namespace {

constexpr int kFrames = 1300;

class CutClearingScenario : public test::ScenarioRun {
 protected:
  // `haulwright run --scene clearing` with the script, in a fresh store `data`; the dump's text.
  std::string Run(const std::string& data) {
    return RunSceneText("clearing", kFrames, "cut_clearing.jsonl", data);
  }
};

TEST_F(CutClearingScenario, TheTruckCutsItsWayInCarriesTheLogsAndTheJungleGrowsBack) {
  const std::string first = Run("first");
  // With exceptions off, unreadable text gives a discarded value, which is no object and fails the
  // next line instead of throwing.
  const Json dump = Json::parse(first, nullptr, false);
  ASSERT_TRUE(dump.is_object());
  int stumps = 0, growing = 0, logsOnTrailers = 0, cutTrees = 0;
  std::string woodBadge, cabinNeeds;
  for (const Json& o : dump["objects"]) {
    const std::string path = o.value("path", "");
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the leaf.
    const std::string leaf = path.substr(path.rfind('/') + 1);
    const Json& components = o["components"];
    if (path.rfind("Jungle/", 0) == 0) {
      stumps += leaf == "TreeStump";
      growing += leaf == "TreeGrow";
      // A cut tree keeps its object and only hides its Visual, so hidden Visuals count the trees
      // cut so far.
      if (leaf == "Visual" && !o["active"].get<bool>()) ++cutTrees;
    }
    if (path.rfind("Truck/", 0) == 0 && path.find("/Cargo/") != std::string::npos &&
        components.contains("WoodData"))
      ++logsOnTrailers;
    if (path == "HUD/Badges/WoodBadge/Amount") woodBadge = components["UiText"].value("text", "");
    if (path == "Level/Sites/Cabin/UI/Counts/Counts/WoodCount")
      cabinNeeds = components["WorldText"].value("text", "");
  }
  EXPECT_GT(stumps, 0) << "cut trees stand as stumps";
  EXPECT_GT(growing, 0) << "out of the jungle, the first ones grow back";
  // Each cut tree has either a stump or a growing copy, not both. With 3 stumps and 2 growing
  // trees, 5 Visuals are hidden and 10 logs ride on the trailers.
  EXPECT_EQ(cutTrees, stumps + growing);
  EXPECT_EQ(logsOnTrailers, 2 * (stumps + growing)) << "two logs a tree, all in the cells";
  // std::stoi throws on an empty string, so a badge that was not found has to stop the test first.
  ASSERT_FALSE(woodBadge.empty());
  EXPECT_EQ(std::stoi(woodBadge), logsOnTrailers) << "the Woods count on the HUD";
  EXPECT_EQ(cabinNeeds, "30") << "the drive keeps clear of the Cabin's yard";
  for (const Json& o : dump["objects"]) {
    if (o.value("path", "") == "Jungle") {
      EXPECT_TRUE(o["components"]["JungleData"]["CanGrow"].get<bool>()) << "the truck is out";
    }
  }

  EXPECT_EQ(Run("second"), first) << "the same script gives the same dump";
}

class FullTruckScenario : public test::ScenarioRun {
 protected:
  Json Run(int frames) {
    return RunScene("clearing", frames, "full_truck.jsonl", "data" + std::to_string(frames));
  }
  static int CutTrees(const Json& dump) {
    int cut = 0;
    for (const Json& o : dump["objects"]) {
      const std::string path = o.value("path", "");
      if (path.rfind("Jungle/", 0) == 0 && path.size() > 12 &&
          path.compare(path.size() - 12, 12, "/Skin/Visual") == 0 && !o["active"].get<bool>())
        ++cut;
    }
    return cut;
  }
  static std::string Text(const Json& dump, const std::string& path) {
    return Object(dump, path)["components"]["UiText"].value("text", "");
  }
};

TEST_F(FullTruckScenario, TheLastCellFilledShowsTheTruckFullAndItCutsNoMoreTrees) {
  // Just after the thirtieth log: the markers and the toast say so, with nothing refused yet.
  const Json full = Run(870);
  ASSERT_TRUE(full.is_object());
  EXPECT_EQ(CutTrees(full), 15);
  EXPECT_EQ(Text(full, "HUD/Badges/WoodBadge/Amount"), "30");
  EXPECT_FALSE(Object(full, "Truck")["components"]["CarriageData"]["IsCutting"].get<bool>());
  for (const char* marker : {"Truck/Trailer1/Bed/Full", "Truck/Trailer1/Trailer2/Bed/Full"})
    EXPECT_TRUE(Active(full, marker)) << marker;
  EXPECT_TRUE(Object(full, "HUD/Toast/Panel")["activeInHierarchy"].get<bool>());
  EXPECT_EQ(Text(full, "HUD/Toast/Panel/Text"), "Truck is full!");

  // Driven through the nearest standing tree: it stands, and no log was lost to it.
  const Json after = Run(1000);
  ASSERT_TRUE(after.is_object());
  EXPECT_TRUE(Active(after, "Jungle/Tree (13)/Skin/Visual")) << "the tree driven into stands";
  EXPECT_EQ(CutTrees(after), 15);
  EXPECT_EQ(Text(after, "HUD/Badges/WoodBadge/Amount"), "30");
  EXPECT_TRUE(Active(after, "Truck/Trailer1/Bed/Full"));
}

}  // namespace
}  // namespace hw
