// The money badge's coins and the sites' rewards on the shipped levels: a payment shows as coins
// flying from where it happened to the badge, whose number counts them in as they land.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "buildings/Building.h"
#include "buildings/Ship.h"
#include "core/Values.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenPoint.h"
#include "platform/ui/UiText.h"
#include "skins/CoinFlight.h"
#include "support/ShippedSession.h"

namespace hw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CoinFlightLevel : public ::testing::Test {
 protected:
  void Start(const std::string& level) {
    if (!session) session = test::ShippedSession();
    ASSERT_TRUE(session);
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene(level, errors)) << ::testing::PrintToString(errors);
    Frames(2);
    badge = CoinFlight::Of(Level());
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->amountTxt && badge->anim && badge->target);
  }
  Game& GetGame() { return session->GetGame(); }
  Scene& Level() { return *GetGame().ActiveScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) GetGame().Frame(kFrame);
  }
  std::string Text() const { return badge->amountTxt->Text(); }
  int Bounces() const { return badge->anim->TriggerCount("Bounce"); }
  // The coins in flight, by their place on screen.
  std::vector<glm::vec2> Coins() {
    std::vector<glm::vec2> at;
    for (RectTransform* r : Level().FindObjectsOfType<RectTransform>())
      if (r->gameObject().Name() == "Coin") at.push_back(r->ScreenPosition());
    return at;
  }
  glm::vec2 Target() const { return badge->target->ScreenPosition(); }
  // A payment of `amount` from `from`, as a source makes it: announced, then written.
  void Pay(const glm::vec3& from, int amount, float delay = 0.0f) {
    badge->Expect(CoinPayment{from, amount, delay});
    Cash::SetValue(Cash::Value() + amount);
  }

  std::unique_ptr<GameSession> session;
  CoinFlight* badge = nullptr;
};

// 30 money from a point in view: ten coins of 3 burst from where the point is seen, bow out
// from the straight line, end on the badge's coin icon; the number counts 3 at each landing, the
// badge bounces at each, and the total is there once the last coin has landed.
TEST_F(CoinFlightLevel, APaymentFliesAsCoinsFromWhereItIsSeenAndCountsInAsTheyLand) {
  Start("clearing");
  EXPECT_EQ(badge->gameObject().Path(), "HUD/MoneyBadge");
  const glm::vec3 cabin = Level().Find("Level/Sites")->transform().Position();
  glm::vec3 seen(0.0f);
  ASSERT_TRUE(WorldToScreenPoint(Level(), cabin, seen));
  const int bounces = Bounces();
  Pay(cabin, 30);
  EXPECT_EQ(Cash::Value(), 30);
  EXPECT_EQ(Text(), "0") << "nothing has landed";
  EXPECT_EQ(badge->OnTheWay(), 30);
  ASSERT_EQ(Coins().size(), 1u);
  EXPECT_LT(glm::distance(Coins()[0], glm::vec2(seen)), 2.0f) << "from where it is seen";

  Frames(18);  // 0.3 s: the first coin half way, more behind it
  const std::vector<glm::vec2> mid = Coins();
  ASSERT_GE(mid.size(), 3u);
  // off the straight line, bowed out to its left as seen along the flight
  const glm::vec2 line = glm::normalize(Target() - glm::vec2(seen));
  const glm::vec2 off = mid[0] - glm::vec2(seen);
  EXPECT_GT(line.x * off.y - line.y * off.x, 40.0f) << "along the arc";
  EXPECT_EQ(Text(), "0");

  std::vector<std::string> shown;
  float nearest = 1e9f;  // the closest a coin came to the icon
  for (int frame = 0; frame < 120 && badge->OnTheWay() > 0; ++frame) {
    for (const glm::vec2& c : Coins()) nearest = std::min(nearest, glm::distance(c, Target()));
    Frames(1);
    if (Text() != (shown.empty() ? "0" : shown.back())) shown.push_back(Text());
  }
  EXPECT_LT(nearest, 30.0f) << "the coins end on the icon";
  EXPECT_EQ(shown,
            (std::vector<std::string>{"3", "6", "9", "12", "15", "18", "21", "24", "27", "30"}));
  EXPECT_EQ(Bounces(), bounces + 10);
  EXPECT_TRUE(Coins().empty());
  EXPECT_EQ(badge->CoinsInFlight(), 0);
}

// Shares: the coins of a payment carry all of it, however it divides; a payment of more coins
// than the badge sends sends fewer, bigger ones.
TEST_F(CoinFlightLevel, TheCoinsOfAPaymentCarryAllOfIt) {
  Start("clearing");
  struct Case {
    int amount;
    size_t coins;
  };
  for (const Case& c : {Case{1, 1}, Case{4, 2}, Case{40, 10}, Case{1000, 10}}) {
    SCOPED_TRACE(c.amount);
    const int before = Cash::Value();
    const int bounces = Bounces();
    Pay(glm::vec3(0.0f), c.amount);
    for (int frame = 0; frame < 120 && badge->OnTheWay() > 0; ++frame) Frames(1);
    EXPECT_EQ(Bounces() - bounces, static_cast<int>(c.coins)) << "a bounce per coin landed";
    EXPECT_EQ(Text(), std::to_string(before + c.amount));
  }
}

// Money no coin brings shows at once, with one bounce: a purchase while coins fly takes its
// price from the number at once, and the coins still count in what they carry.
TEST_F(CoinFlightLevel, MoneyNoCoinBringsShowsAtOnce) {
  Start("clearing");
  Cash::SetValue(100);
  EXPECT_EQ(Text(), "100");
  Pay(glm::vec3(0.0f), 30);
  Frames(40);
  const int landed = Cash::Value() - badge->OnTheWay() - 100;
  EXPECT_GT(landed, 0);
  EXPECT_LT(landed, 30);
  const int bounces = Bounces();
  Cash::SetValue(Cash::Value() - 100);  // a skin bought
  EXPECT_EQ(Text(), std::to_string(landed));
  EXPECT_EQ(Bounces(), bounces + 1);
  Frames(120);
  EXPECT_EQ(Text(), "30");
}

// The harbour's ship pays as the piece leaves the truck; the coins rise from the ship when the
// piece lands there, and the badge shows the money only as they arrive.
TEST_F(CoinFlightLevel, TheShipsCoinsRiseFromItWhenThePieceLands) {
  Start("harbour");
  Ship* ship = Level().FindObjectOfType<Ship>();
  ASSERT_NE(ship, nullptr);
  ship->OnPaid.Invoke(ShipPayment{ship->transform().Position(), Ship::kPrice, 0.5f});
  Cash::SetValue(Cash::Value() + Ship::kPrice);
  EXPECT_EQ(Text(), "0");
  Frames(25);
  EXPECT_TRUE(Coins().empty()) << "the piece is still flying to the ship";
  Frames(10);
  EXPECT_EQ(Coins().size(), 1u);
  Frames(60);
  EXPECT_EQ(Text(), std::to_string(Ship::kPrice));
}

// The clearing's Cabin pays its reward in the frame it is stored complete (before the win is
// seen), its coins rise from it; the level entered again, the complete Cabin pays nothing.
TEST_F(CoinFlightLevel, ASiteCompletedInPlayPaysItsRewardOnceInTheFrameItCompletes) {
  Start("clearing");
  SiteReward* reward = Level().FindObjectOfType<SiteReward>();
  ASSERT_NE(reward, nullptr);
  ASSERT_GT(reward->reward, 0);
  Building* cabin = Level().FindObjectOfType<Building>();
  ASSERT_NE(cabin, nullptr);
  while (cabin->DeliverMaterial("Wood")) {
  }
  bool paidWithCompletion = false;
  for (int frame = 0; frame < 240 && !cabin->Completed(); ++frame) {
    Frames(1);
    if (cabin->Completed())
      paidWithCompletion = Cash::Value() == reward->reward;
    else
      EXPECT_EQ(Cash::Value(), 0) << frame;
  }
  ASSERT_TRUE(cabin->Completed());
  EXPECT_TRUE(paidWithCompletion);
  EXPECT_EQ(badge->OnTheWay(), reward->reward);
  Frames(120);
  EXPECT_EQ(Text(), std::to_string(reward->reward));

  const int earned = reward->reward;
  RealLevelNumber::SetValue(1);  // back to the level won, as the previous-level button does
  Start("clearing");
  ASSERT_TRUE(Level().FindObjectOfType<Building>()->Completed());
  Frames(30);
  EXPECT_EQ(Level().FindObjectOfType<SiteReward>()->Paid(), 0);
  EXPECT_EQ(Cash::Value(), earned);
}

// The harbour's badge with a five-figure sum: the number starts right of the coin icon and
// grows away from it, so no sum covers the icon.
TEST_F(CoinFlightLevel, TheMoneyTextStaysClearOfTheCoinIcon) {
  Start("harbour");
  Cash::SetValue(12345);
  EXPECT_EQ(Text(), "12345");
  const auto span = [](const RectTransform& r) {
    const float scale = RectTransform::FrameOf(r.gameObject()).scale;
    const RectTransform::Rect local = r.LocalRect();
    const float pivot = r.ScreenPosition().x;
    return glm::vec2(pivot + local.min.x * scale, pivot + local.Max().x * scale);
  };
  const RectTransform* text = badge->amountTxt->gameObject().GetComponent<RectTransform>();
  ASSERT_NE(text, nullptr);
  EXPECT_GT(span(*text).x, span(*badge->target).y) << "the text's box begins after the icon";
  EXPECT_EQ(badge->amountTxt->alignment, TextAlign::Left);
  EXPECT_FALSE(badge->amountTxt->wrap);
}

}  // namespace
}  // namespace hw
