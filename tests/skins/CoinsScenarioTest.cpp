// The coins of a reward through the haulwright executable, the shipped content and the scripted
// input of tests/scenarios/coins_cabin.jsonl, as a tester runs it: the first level played from
// a fresh store until the Cabin completes, the dump read while its coins fly and once they have
// landed.
#include <glm/glm.hpp>

#include "support/ScenarioRun.h"

namespace hw {
namespace {

class CoinsScenario : public test::ScenarioRun {
 protected:
  Json Run(int frames) { return RunScene("boot", frames, "coins_cabin.jsonl"); }
  static std::string Amount(const Json& dump) {
    return Object(dump, "HUD/MoneyBadge/Amount")["components"]["UiText"].value("text", "");
  }
  // The coins on the HUD, in the order they left, in canvas units from the screen's centre.
  static std::vector<glm::vec2> Coins(const Json& dump) {
    std::vector<glm::vec2> at;
    for (const Json& o : dump["objects"])
      if (o.value("path", "") == "HUD/Coin") {
        const Json& p = o["components"]["RectTransform"]["anchoredPosition"];
        at.emplace_back(p[0].get<float>(), p[1].get<float>());
      }
    return at;
  }
  // The centre of the badge's coin icon, the same way: the badge hangs from the top-right corner
  // of the 720 x 1280 canvas by its own top-right corner, the icon sits on its left end.
  static glm::vec2 Icon(const Json& dump) {
    const Json& badge = Object(dump, "HUD/MoneyBadge")["components"]["RectTransform"];
    const Json& icon = Object(dump, "HUD/MoneyBadge/Icon")["components"]["RectTransform"];
    const glm::vec2 corner(360.0f + badge["anchoredPosition"][0].get<float>(),
                           640.0f + badge["anchoredPosition"][1].get<float>());
    const glm::vec2 size(badge["sizeDelta"][0].get<float>(), badge["sizeDelta"][1].get<float>());
    return {corner.x - size.x + icon["anchoredPosition"][0].get<float>(),
            corner.y - size.y * 0.5f + icon["anchoredPosition"][1].get<float>()};
  }
};

// Frame 1262, about 0.4 s after the Cabin completed: its reward (40) is stored, its coins are
// on screen between the Cabin and the badge, the first one nearest the badge, and the badge
// still shows less than the reward.
TEST_F(CoinsScenario, TheCabinsRewardFliesToTheBadgeAsCoins) {
  const Json dump = Run(1262);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["store"].value("PlayerMoney", -1), 40);
  const std::vector<glm::vec2> coins = Coins(dump);
  ASSERT_GE(coins.size(), 3u);
  const glm::vec2 icon = Icon(dump);
  for (size_t i = 0; i < coins.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(std::abs(coins[i].x), 360.0f) << "on screen";
    EXPECT_LE(std::abs(coins[i].y), 640.0f) << "on screen";
    if (i > 0) {
      EXPECT_GT(glm::distance(coins[i], icon), glm::distance(coins[i - 1], icon))
          << "each coin behind the one that left before it";
    }
  }
  const int shown = std::stoi(Amount(dump));
  EXPECT_GE(shown, 0);
  EXPECT_LT(shown, 40);
}

// Frame 1300: every coin has landed, none is left on the HUD, and the badge shows the reward.
TEST_F(CoinsScenario, OnceTheCoinsHaveLandedTheBadgeShowsTheReward) {
  const Json dump = Run(1300);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["store"].value("PlayerMoney", -1), 40);
  EXPECT_TRUE(Coins(dump).empty());
  EXPECT_EQ(Amount(dump), "40");
}

}  // namespace
}  // namespace hw
