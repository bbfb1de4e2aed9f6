// What the game keeps when its store refuses writes (the page's storage full, a refused
// commit): the values in memory are the session's truth, so play goes on as if every write had
// been taken, and nothing the player delivered is taken twice or lost uncounted.
#include <gtest/gtest.h>

#include "support/YardFixture.h"

namespace hw {
namespace {

using test::Yard;

// A site needing 3 wood with 5 on the truck, while every write is refused: it takes 3, leaves
// 2, and completes. (Before, it read its count back from the store, which still said 3: it
// took all 5 and would have taken logs for ever.)
TEST(StoreInPlay, ASiteTakesWhatItNeedsWhileTheStoreRefusesEveryWrite) {
  Yard y;
  Building& site = y.AddSite({"Cabin", 3});
  y.Go();
  y.LoadArrived(5);
  y.Prefs().failWrites = true;
  y.Enter(site.buildingTrigger.get());
  y.RunUntil([&] { return site.Completed(); }, 20.0f);
  EXPECT_EQ(site.RemainedWoods(), 0);
  EXPECT_EQ(y.OnBoard("Wood"), 2) << "the logs the site did not need stay on the truck";
  EXPECT_TRUE(site.Completed());
  y.RunUntil([] { return false; }, 2.0f);
  EXPECT_EQ(y.OnBoard("Wood"), 2);
}

}  // namespace
}  // namespace hw
