// Construction sites unloading a truck: order, pace, flights, completion.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationCurve.h"
#include "support/YardFixture.h"

namespace hw {
namespace {

using test::Yard;

// A key that was never written reads as -1, which keeps it apart from a count stored as zero.
int Stored(Yard& y, const std::string& key) {
  return y.Prefs().GetInt(key, -1);
}

TEST(BuildingUnloading, KindsLeaveInTheOrderWoodStonePlankBrickOnePiecePerStep) {
  Yard y;
  Building& site = y.AddSite({"Barn", 2, 2, 1, 1});
  y.Go();
  // Loaded in the opposite order, so the order seen is the site's own.
  y.LoadArrived(1, "Brick");
  y.LoadArrived(1, "WoodPlank");
  y.LoadArrived(2, "Stone");
  y.LoadArrived(2, "Wood");
  y.Enter(site.buildingTrigger.get());
  const char* keys[] = {"1_Barn_rw", "1_Barn_rs", "1_Barn_rwp", "1_Barn_rb"};
  // The counts start from what the site needs, because a key may be missing until its kind first
  // gives up a piece.
  int last[4] = {2, 2, 1, 1};
  std::string order;
  for (int frame = 0; frame < 200 && order.size() < 6; ++frame) {
    y.game.Frame(0.02f);
    int dropped = 0;
    for (int k = 0; k < 4; ++k) {
      // A missing key reads -1 and is lifted to 0, which would look like a fall from 2; the HasKey
      // test below keeps it out of the order.
      const int now = std::max(Stored(y, keys[k]), 0);
      const int before = last[k];
      if (y.Prefs().HasKey(keys[k]) && now < before) {
        dropped += before - now;
        // One letter is added per fall, however large. Two logs leaving in the same frame would
        // add a single W, and the check on dropped would report them.
        order += "WSPB"[k];
        last[k] = now;
      }
    }
    EXPECT_LE(dropped, 1) << "one piece per step, frame " << frame;
  }
  EXPECT_EQ(order, "WWSSPB");
  // The load is exactly what the site needs, 2 + 2 + 1 + 1, so nothing may be left over.
  EXPECT_EQ(y.OnBoard("Wood") + y.OnBoard("Stone") + y.OnBoard("WoodPlank") + y.OnBoard("Brick"),
            0);
}

TEST(BuildingUnloading, TheCountIsStoredWhenThePieceLeavesTheTruck) {
  Yard y;
  Building& site = y.AddSite({"Cabin", 3});
  y.Go();
  y.LoadArrived(1);
  y.Enter(site.buildingTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.OnBoard("Wood") == 0; }, 0.2f)) << "within 0.1 s";
  EXPECT_EQ(Stored(y, "1_Cabin_rw"), 2) << "stored at the pop";
  EXPECT_EQ(site.BuildingAnimationsCounter, 1) << "while its slot still flies";
  // Two pieces are still owed and one is in the air, so the label keeps reading 2 + 1 = 3.
  EXPECT_EQ(site.logsTxt->Text(), "3") << "the count shown follows the landing";
  EXPECT_EQ(site.lastWoodIndex, 1);
  EXPECT_TRUE(site.woodsTransforms[0]->ActiveSelf()) << "the slot shows as it flies";
  y.Run(1.1f);
  EXPECT_EQ(site.BuildingAnimationsCounter, 0);
  EXPECT_EQ(site.logsTxt->Text(), "2");
}

// With several pieces in the air the count shown is what is owed plus what still flies: it
// goes down one at each landing, never at a pop, and the kind's tick waits for the last one.
TEST(BuildingUnloading, TheCountFollowsEachPieceAsItLands) {
  Yard y({2, 15, 0});
  Building& site = y.AddSite({"Mill", 6});
  y.Go();
  y.LoadArrived(6);
  y.Enter(site.buildingTrigger.get());
  int shown = 6, mostInAir = 0;
  for (int frame = 0; frame < 600 && shown > 0; ++frame) {
    y.game.Frame(0.01f);
    // std::stoi throws on an empty string, so an empty label is read as 0.
    const int now = std::stoi(site.logsTxt->Text().empty() ? "0" : site.logsTxt->Text());
    const int owed = site.RemainedWoods();
    const int inAir = site.BuildingAnimationsCounter;
    mostInAir = std::max(mostInAir, inAir);
    if (site.logsTxt->gameObject().ActiveSelf()) {
      // After four pops and two landings, for example, 2 are owed and 2 fly, so the label must
      // read 4.
      EXPECT_EQ(now, owed + inAir) << "frame " << frame;
      EXPECT_GE(shown - now, 0) << "frame " << frame;
      EXPECT_LE(shown - now, 1) << "one landing at a time, frame " << frame;
      shown = now;
    } else {
      // Once the label is hidden its text is no longer compared, and setting shown to 0 ends the
      // loop.
      shown = 0;
    }
    // The last pop brings owed to 0 while pieces are still flying, so a tick that looked at owed
    // alone would show before the last landing.
    EXPECT_EQ(site.logsTick->ActiveSelf(), owed == 0 && inAir == 0) << "frame " << frame;
  }
  // If flights did not overlap, the checks above would say little about pieces landing one by one,
  // so the overlap itself is checked.
  EXPECT_GE(mostInAir, 3) << "the fixture keeps several pieces in the air";
  EXPECT_EQ(shown, 0);
}

TEST(BuildingUnloading, ThePaceQuickensWhileTheTruckStaysAndStartsAgainWhenItIsAwayOrBusy) {
  Yard y({2, 15, 0});
  Building& site = y.AddSite({"Mill", 12});
  y.Go();
  y.LoadArrived(12);
  // Successive pauses differ by less than 5 ms (95 ms, then 90.25 ms), so the frames must be much
  // shorter than that to tell them apart.
  const float dt = 0.001f;
  y.Enter(site.buildingTrigger.get());
  std::vector<double> pops;
  int onBoard = y.OnBoard("Wood");
  for (int frame = 0; frame < 2000 && pops.size() < 6; ++frame) {
    y.game.Frame(dt);
    if (y.OnBoard("Wood") < onBoard) {
      onBoard = y.OnBoard("Wood");
      pops.push_back(y.game.TimeExact());
    }
  }
  ASSERT_EQ(pops.size(), 6u);
  for (size_t i = 1; i < pops.size(); ++i) {
    // The wait before the first pop is not measured. That pop has already multiplied the pace by
    // 0.95, so the first pause measured is 0.095 s and not 0.1 s.
    const double pause = 0.1 * std::pow(0.95, static_cast<double>(i));
    EXPECT_NEAR(pops[i] - pops[i - 1], pause, 2.5 * dt) << "pause " << i;
  }
  // Six pops have each multiplied the pace by 0.95, which leaves about 0.735.
  EXPECT_NEAR(site.speed, std::pow(0.95f, 6.0f), 1e-4f);

  // Flights take the pace of their step: the first 1 s, later ones 0.95 s, 0.9025 s, ...
  y.Leave(site.buildingTrigger.get());
  y.Run(0.2f, dt);
  EXPECT_FLOAT_EQ(site.speed, 1.0f) << "away: the pace starts again";

  y.truck->IsCutting = true;
  y.Enter(site.buildingTrigger.get());
  // Half a second has room for several pops at the starting pace, so an unchanged load means the
  // busy truck held them back, not that time ran out.
  y.Run(0.5f, dt);
  EXPECT_EQ(y.OnBoard("Wood"), onBoard) << "a busy truck gives nothing";
  EXPECT_FLOAT_EQ(site.speed, 1.0f);
  y.truck->IsCutting = false;
  // Together these two frames run just past the first pause of 0.1 s, so one piece leaves and a
  // second is not yet due.
  y.game.Frame(0.1f);
  y.game.Frame(dt);
  EXPECT_EQ(y.OnBoard("Wood"), onBoard - 1);
}

TEST(BuildingUnloading, AFlightLastsThePaceAndEndsExactlyOnItsSlot) {
  Yard y;
  Building& site = y.AddSite({"Cabin", 1});
  GameObject& slot = *site.woodsTransforms[0];
  // The tilt and the uneven scale make a flight that ends on a default pose fail the checks below.
  slot.transform().SetLocalEulerAngles({0, 35, 10});
  slot.transform().SetLocalScale({0.3f, 0.7f, 1.9f});
  y.Go();
  // The flight moves the slot object itself, so its resting pose has to be read before the truck
  // arrives.
  const glm::vec3 endPos = slot.transform().Position();
  const glm::quat endRot = slot.transform().Rotation();
  const glm::vec3 endScale = slot.transform().LocalScale();
  y.LoadArrived(1);
  y.Enter(site.buildingTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.OnBoard("Wood") == 0; }, 0.2f));
  const glm::vec3 start = slot.transform().Position();
  EXPECT_EQ(site.BuildingAnimationsCounter, 1);
  y.Run(0.5f);
  // A straight path would be near the mean of the two heights at this point; the arc must lift the
  // piece more than 40 units above it.
  EXPECT_GT(slot.transform().Position().y, (start.y + endPos.y) / 2.0f + 40.0f)
      << "half way up the arc";
  // The flight is now 0.96 s old and must still be running; the next 0.06 s takes it to 1.02 s,
  // past its end.
  y.Run(0.46f);
  EXPECT_EQ(site.BuildingAnimationsCounter, 1) << "a flight at pace 1 lasts 1 s";
  y.Run(0.06f);
  EXPECT_EQ(site.BuildingAnimationsCounter, 0);
  // Position and scale are compared exactly, so the flight has to finish on the slot's own values,
  // not merely close to them.
  EXPECT_EQ(slot.transform().Position(), endPos);
  EXPECT_EQ(slot.transform().LocalScale(), endScale);
  const glm::quat r = slot.transform().Rotation();
  // A quaternion and its negative describe the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(r, endRot)), 1.0f, 1e-6f);
}

TEST(BuildingUnloading, AFlightLastsTenFramesAtLeastAndAThousandSecondsAtMost) {
  struct Case {
    float speed, frame, expected;
  };
  // The pace is held between ten frames and 1000 s. At frames of 200 s, ten frames make 2000 s,
  // which is above the high end and still has to be the result.
  const Case cases[] = {
      {1.0f, 0.02f, 1.0f},        // the pace
      {0.01f, 0.02f, 0.2f},       // a fast pace: ten frames
      {5000.0f, 0.02f, 1000.0f},  // the high end
      {1.0f, 200.0f, 2000.0f},    // a frame over 100 s: the low end wins
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Building::FlightDuration(c.speed, c.frame), c.expected)
        << c.speed << " at frames of " << c.frame;
}

TEST(BuildingUnloading, ARestartResumesAtTheNextSlot) {
  Yard y;
  Building& site = y.AddSite({"Cabin", 3});
  // One piece owed out of three slots means two were delivered, so the next slot to fill has index
  // 2.
  y.Prefs().SetInt("1_Cabin_rw", 1);
  y.Prefs().SetInt("1_Cabin_start", 1);
  y.Go();
  EXPECT_EQ(site.lastWoodIndex, 2);
  EXPECT_TRUE(site.woodsTransforms[0]->ActiveSelf()) << "filled before";
  EXPECT_TRUE(site.woodsTransforms[1]->ActiveSelf());
  EXPECT_FALSE(site.woodsTransforms[2]->ActiveSelf());
  EXPECT_EQ(site.logsTxt->Text(), "1");
  y.LoadArrived(2);
  y.Enter(site.buildingTrigger.get());
  ASSERT_TRUE(y.RunUntil([&] { return y.OnBoard("Wood") == 1; }, 0.2f));
  EXPECT_TRUE(site.woodsTransforms[2]->ActiveSelf()) << "the third slot flies";
  EXPECT_EQ(y.OnBoard("Wood"), 1) << "a site takes only what it needs";
  // This is time enough for the flight and the completion after it, and the spare log must stay on
  // board throughout.
  y.Run(3);
  EXPECT_EQ(y.OnBoard("Wood"), 1);
  EXPECT_TRUE(site.Completed());
}

TEST(BuildingUnloading, AMissingSlotCountsItsPieceAndTheSiteStillCompletes) {
  Yard y;
  Building& site = y.AddSite({"Cabin", 3});
  y.Go();
  // The slot goes after Go and before any delivery, so the second piece has no object to fly, yet
  // its count must still fall.
  y.scene->DestroyImmediate(*site.woodsTransforms[1]);
  y.LoadArrived(3);
  y.Enter(site.buildingTrigger.get());
  y.Run(3);
  EXPECT_EQ(site.RemainedWoods(), 0);
  EXPECT_TRUE(site.Completed());
  EXPECT_EQ(y.OnBoard("Wood"), 0);
}

TEST(BuildingUnloading, ACompletedKindShowsItsTickAndHidesItsCount) {
  Yard y;
  // One log and two stones are needed, with no planks or bricks, so finishing the logs leaves the
  // site open.
  Building& site = y.AddSite({"Well", 1, 2});
  y.Go();
  EXPECT_FALSE(site.logsTick->ActiveSelf());
  EXPECT_TRUE(site.woodPlanksTick->ActiveSelf()) << "a kind with no slots is complete";
  y.LoadArrived(1);
  y.Enter(site.buildingTrigger.get());
  y.Run(1.2f);
  EXPECT_TRUE(site.logsTick->ActiveSelf());
  EXPECT_FALSE(site.logsTxt->gameObject().ActiveSelf());
  EXPECT_TRUE(site.stonesTxt->gameObject().ActiveSelf());
  EXPECT_EQ(site.stonesTxt->Text(), "2");
  EXPECT_FALSE(site.Completed());
}

TEST(BuildingUnloading, CompletionShrinksThenGrowsAlongItsCurvesAndStoresCompleteLast) {
  Yard y;
  Building& site = y.AddSite({"Cabin", 1});
  // Both curves are multiplied into the scale the object had at the start: 2 for the skin, 3 for
  // the finished building.
  site.scaleDownCurve = AnimationCurve::Polyline({{0, 1}, {1, 0}});
  site.scaleUpCurve = AnimationCurve::Polyline({{0, 0}, {0.5f, 1.2f}, {1, 1}});
  site.buildingSkinHolder->transform().SetLocalScale(glm::vec3(2.0f));
  site.completedBuilding->transform().SetLocalScale(glm::vec3(3.0f));
  y.Go();
  const float dt = 0.05f;
  // Handing over the only piece directly skips the truck and the flight, so completion begins
  // within this call and the frames below time nothing else.
  ASSERT_TRUE(site.DeliverMaterial("Wood"));
  EXPECT_TRUE(site.IsCompleting());
  const Transform& skin = site.buildingSkinHolder->transform();
  const Transform& done = site.completedBuilding->transform();
  y.game.Frame(dt);
  y.game.Frame(dt);
  y.game.Frame(dt);
  // Three frames of 0.05 s bring the skin from 2 to 1, so the whole shrink takes 0.3 s; the growth
  // that follows takes as long.
  EXPECT_NEAR(skin.LocalScale().x, 1.0f, 1e-4f) << "half way down";
  EXPECT_FALSE(site.completedBuilding->ActiveSelf());
  y.Run(0.15f, dt);
  EXPECT_NEAR(skin.LocalScale().x, 0.0f, 1e-4f);
  EXPECT_TRUE(site.completedBuilding->ActiveSelf());
  EXPECT_NEAR(done.LocalScale().x, 0.0f, 1e-4f) << "shown at the curve's start";
  y.Run(0.15f, dt);
  // The curve peaks at 1.2 half way through, and 3 * 1.2 = 3.6.
  EXPECT_NEAR(done.LocalScale().x, 3.6f, 1e-3f) << "overshoot at the middle";
  EXPECT_FALSE(site.Completed());
  EXPECT_EQ(y.GetAnalytics().progression.size(), 1u) << "only the start so far";
  y.Run(0.15f, dt);
  EXPECT_NEAR(done.LocalScale().x, 3.0f, 1e-4f);
  EXPECT_TRUE(site.Completed());
  EXPECT_FALSE(site.buildingSkinHolder->ActiveSelf());
  EXPECT_TRUE(site.greenSpace->ActiveSelf());
  ASSERT_EQ(y.GetAnalytics().progression.size(), 2u);
  EXPECT_EQ(y.GetAnalytics().progression[1].status, ProgressionStatus::Complete);
}

TEST(BuildingUnloading, ACompletedSiteIgnoresTheTruck) {
  Yard y;
  Building& site = y.AddSite({"Cabin", 2});
  // The key without a suffix marks the site as complete, and it has to be set before Go for the
  // site to start that way.
  y.Prefs().SetInt("1_Cabin", 1);
  y.Go();
  y.LoadArrived(2);
  y.Enter(site.buildingTrigger.get());
  y.Run(1);
  EXPECT_EQ(y.OnBoard("Wood"), 2);
  EXPECT_FALSE(site.isLoading);
}

}  // namespace
}  // namespace hw
