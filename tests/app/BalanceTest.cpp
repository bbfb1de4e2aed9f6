// The balance report: the figures a seed's run gives for the first levels, which the level
// plan fixes, and the plot and table made of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Balance.h"

namespace hw {
namespace {

// The report agrees with the level plan over two cycles of the six scenes: the pieces the
// sites took are what their needs add up to, each level pays at least its sites' rewards (the
// ship pays more), and no level takes long. The needs and rewards are the plan's.
TEST(Balance, TwelveLevelsOfASeedAgreeWithTheLevelPlan) {
  struct Planned {
    const char* scene;
    int delivered;  // the needs of its sites
    int rewards;    // the sites' rewards
  } plan[] = {{"clearing", 30, 40}, {"quarry", 20, 40},   {"sawmill", 18, 40},
              {"kiln", 32, 50},     {"workshop", 40, 80}, {"harbour", 75, 100}};
  std::string error;
  const std::vector<LevelRun> runs = PlaySeed(HW_CONTENT_DIR, 3, 12, 600.0, error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(runs.size(), 12u);
  int money = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const LevelRun& r = runs[i];
    const Planned& p = plan[i % std::size(plan)];
    SCOPED_TRACE(std::to_string(r.level) + " " + r.scene);
    EXPECT_TRUE(r.won) << r.failure;
    EXPECT_EQ(r.level, int(i) + 1);
    EXPECT_EQ(r.scene, p.scene);
    EXPECT_EQ(r.seed, 3u);
    EXPECT_EQ(r.delivered, p.delivered);
    EXPECT_GE(r.cut, r.delivered / 2) << "raw pieces cut for the sites and the factories";
    EXPECT_GE(r.trips, 1);
    EXPECT_GT(r.time, 5.0);
    EXPECT_LT(r.time, 600.0);
    EXPECT_GE(r.money - money, p.rewards);
    money = r.money;
  }
}

std::vector<LevelRun> Runs() {
  std::vector<LevelRun> runs;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    LevelRun a;
    a.level = 1;
    a.scene = "clearing";
    a.seed = seed;
    a.won = true;
    a.time = 10.0 * seed;
    a.money = 40;
    runs.push_back(a);
  }
  LevelRun lost;
  lost.level = 2;
  lost.scene = "quarry";
  lost.seed = 2;
  lost.failure = "level 2 was not won";
  runs.push_back(lost);
  return runs;
}

TEST(Balance, TheTableAndThePlotShowTheSpreadAndTheLosses) {
  const std::vector<LevelRun> runs = Runs();
  const std::string csv = BalanceCsv(runs);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "level,scene,seed,won,game_time_s,trips,pieces_cut,pieces_delivered,money");
  EXPECT_NE(csv.find("\n1,clearing,2,1,20.00,0,0,0,40\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n2,quarry,2,0,"), std::string::npos) << csv;

  const std::string summary = BalanceSummary(runs);
  EXPECT_NE(summary.find("clearing  won 3/3  time   20.0 s (10.0-30.0)"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("quarry    won 0/1"), std::string::npos) << summary;

  const std::string svg = BalanceSvg(runs);
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_NE(svg.find("1 lost"), std::string::npos) << "the lost level is marked";
  EXPECT_NE(svg.find(">quarry<"), std::string::npos) << "a level with no win keeps its column";
}

}  // namespace
}  // namespace hw
