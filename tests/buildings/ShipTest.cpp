/*
 * Checks the ship that buys whatever the truck brings: while the truck is in the loading zone, one
 * piece leaves per frame, is paid for at that moment and flies to the ship, where it disappears.
 * Money and flight therefore run on separate clocks, and the cash is complete while pieces are
 * still in the air. The tests share the Yard fixture, whose Go() has to come after the ship is
 * added and before pieces are loaded.
 */
#include <gtest/gtest.h>

#include "buildings/Ship.h"
#include "support/YardFixture.h"

namespace hw {
namespace {

using test::Yard;

TEST(Ship, TakesOnePiecePerFrameFirstLoadedKindFirstAndPaysThreeAsEachLeaves) {
  Yard y;
  Ship& ship = y.AddShip();
  y.Go();
  std::vector<BuildingMaterial*> stones = y.LoadArrived(3, "Stone");
  std::vector<BuildingMaterial*> logs = y.LoadArrived(2);
  // Stone was loaded first, so it is sold out before the wood; within a kind the last piece loaded
  // leaves first.
  std::vector<Ref<BuildingMaterial>> expected = {stones[2], stones[1], stones[0], logs[1], logs[0]};
  y.Enter(ship.loadingTrigger.get());
  const int cash = Cash::Value();
  for (int frame = 0; frame < 5; ++frame) {
    y.game.Frame(0.02f);
    EXPECT_EQ(Cash::Value(), cash + 3 * (frame + 1)) << "paid as it leaves, frame " << frame;
    EXPECT_EQ(expected[frame]->transform().Parent(), nullptr) << "off the truck: " << frame;
    for (int later = frame + 1; later < 5; ++later)
      EXPECT_NE(expected[later]->transform().Parent(), nullptr) << frame << " " << later;
  }
  EXPECT_TRUE(ship.IsLoading());
  // The fifth frame took the last piece; it takes a sixth to find the truck empty and end the
  // loading.
  y.game.Frame(0.02f);
  EXPECT_FALSE(ship.IsLoading()) << "the truck is empty";
  EXPECT_EQ(y.Prefs().GetInt("PlayerMoney"), cash + 15);
  EXPECT_TRUE(expected[4]);
  y.Run(0.5f);
  for (const Ref<BuildingMaterial>& piece : expected) EXPECT_FALSE(piece) << "landed";
  EXPECT_EQ(Cash::Value(), cash + 15);
}

TEST(Ship, AFlightTakesHalfASecondAlongItsArcAndTheLastExitStopsTheTaking) {
  Yard y;
  Ship& ship = y.AddShip();
  y.Go();
  std::vector<BuildingMaterial*> logs = y.LoadArrived(5);
  Ref<BuildingMaterial> first = logs[4];
  const glm::vec3 from = first->transform().Position();
  // Two colliders enter, so two exits are needed before the ship stops taking.
  y.Enter(ship.loadingTrigger.get(), 2);
  y.game.Frame(0.02f);
  y.Leave(ship.loadingTrigger.get());  // one collider out, the other still in
  y.game.Frame(0.02f);
  y.Leave(ship.loadingTrigger.get());
  y.Run(0.1f);
  // One piece left in each of the two frames before the last exit: 5 - 2 = 3, and the 0.1 s after
  // it took none.
  EXPECT_EQ(y.OnBoard("Wood"), 3);
  const glm::vec3 mid = (from + ship.transform().Position()) * 0.5f;
  EXPECT_GT(first->transform().Position().y, mid.y + 20.0f) << "up the arc";
  // The first piece has now flown for about 0.42 s; the next 0.1 s carries it past the half
  // second.
  y.Run(0.3f);
  EXPECT_TRUE(first) << "not before half a second";
  y.Run(0.1f);
  EXPECT_FALSE(first);
}

// Each piece paid for is told before its money is written: where it lands (the ship), what it
// pays and how long its flight lasts, so the money badge can send its coins from there.
TEST(Ship, TellsEachPaymentBeforeTheMoneyIsWritten) {
  Yard y;
  Ship& ship = y.AddShip();
  y.Go();
  y.LoadArrived(2);
  struct Heard {
    ShipPayment payment;
    int cashBefore;
  };
  std::vector<Heard> heard;
  ship.OnPaid += Event<const ShipPayment&>::Callback(
      [&](const ShipPayment& p) {
        // The cash is read inside the callback, because afterwards it would already include the
        // payment.
        heard.push_back({p, Cash::Value()});
      },
      &heard, 0);
  const int cash = Cash::Value();
  y.Enter(ship.loadingTrigger.get());
  y.Run(0.1f);
  ASSERT_EQ(heard.size(), 2u);
  for (size_t i = 0; i < heard.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard[i].payment.amount, Ship::kPrice);
    EXPECT_EQ(heard[i].payment.at, ship.transform().Position());
    EXPECT_FLOAT_EQ(heard[i].payment.landsIn, Ship::kFlightDuration);
    // The second call sees the first payment and not its own: cash + kPrice * 1.
    EXPECT_EQ(heard[i].cashBefore, cash + Ship::kPrice * static_cast<int>(i)) << "not yet paid";
  }
  EXPECT_EQ(Cash::Value(), cash + 2 * Ship::kPrice);
}

}  // namespace
}  // namespace hw
