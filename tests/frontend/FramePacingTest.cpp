// The window's frame clock and its frame-time record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/FrameClock.h"
#include "frontend/FrameStats.h"

namespace hw {
namespace {

using frontend::FrameClock;
using frontend::FrameStats;

// Each step: a frame at `now` (real seconds), or a pause, and the game time the frame lasts.
struct Step {
  double now;
  bool pause;
  // Not read when `pause` is set, so pause steps just put 0 here.
  float dt;
};

TEST(FrameClock, RealTimePacesTheGameStallsAreCutAndPausesDoNotCount) {
  // The cases only work while the longest frame lies between 0.03 s and 2 s: the step from 1.02 to
  // 1.05 must pass uncut, and the one from 1.0 to 3.0 must be cut. The frame at 3.01 then lasts
  // 0.01 s, so the time cut from a stall is dropped, not carried over.
  const float first = FrameClock::kFirstFrame, longest = FrameClock::kLongestFrame;
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"the first frame is an ordinary one", {{5.0, false, first}}},
      {"frames last the real time between them",
       {{1.0, false, first}, {1.02, false, 0.02f}, {1.05, false, 0.03f}}},
      {"a stall counts as the longest frame",
       {{1.0, false, first}, {3.0, false, longest}, {3.01, false, 0.01f}}},
      {"a pause of a minute: the frame after it is an ordinary one",
       {{1.0, false, first}, {1.5, true, 0}, {61.0, false, first}, {61.02, false, 0.02f}}},
      {"a pause of no time", {{1.0, false, first}, {1.0, true, 0}, {1.01, false, first}}},
      {"a clock that went back never makes a negative frame",
       {{2.0, false, first}, {1.0, false, 0.0f}}},
  };
  for (const Case& c : cases) {
    // A new clock for each case, since the first frame's length depends on there being no earlier
    // time.
    FrameClock clock;
    for (const Step& s : c.steps) {
      if (s.pause) {
        clock.Pause();
        continue;
      }
      EXPECT_NEAR(clock.Next(s.now), s.dt, 1e-5) << c.what << " at " << s.now;
    }
  }
}

// The 10 s and 90 s jumps would be cut as stalls on the real clock; here the step given to the
// constructor comes back each time.
TEST(FrameClock, AFixedStepIgnoresTheRealClockAndPauses) {
  FrameClock clock(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(clock.Next(0.0), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(clock.Next(10.0), 1.0f / 60.0f);
  clock.Pause();
  EXPECT_FLOAT_EQ(clock.Next(100.0), 1.0f / 60.0f);
}

TEST(FrameStats, TheSlowestFrameAveragesAndSceneLoadsApart) {
  FrameStats stats;
  // The braces hold allocations, then draw calls. Frame 0 and the scene load get large counts so
  // that either one leaking into the per-frame averages would show.
  stats.Add(0.300, false, {900, 2});  // frame 0: the start
  for (int i = 1; i < 98; ++i) stats.Add(0.010, false, {i == 50 ? 3 : 0, 40});
  stats.Add(0.250, true, {700, 45});  // frame 98 loads a scene
  stats.Add(0.040, false, {1, 44});   // frame 99: the hitch
  stats.Add(0.020, false, {0, 44});   // frame 100
  // The number of the last frame, not of the Adds: 101 were made, counting from 0.
  EXPECT_EQ(stats.Frames(), 100);
  EXPECT_EQ(stats.SceneLoads(), 1);
  EXPECT_DOUBLE_EQ(stats.Slowest(), 0.300);
  EXPECT_EQ(stats.SlowestFrame(), 0);
  // Both frame 0 and the 0.250 s load are passed over, leaving the hitch.
  EXPECT_DOUBLE_EQ(stats.SlowestAfterFirst(), 0.040);
  EXPECT_DOUBLE_EQ(stats.SlowestLoad(), 0.250);
  // Here all 101 frames and their whole 1.58 s count, the load included: about 63.9.
  EXPECT_NEAR(stats.AverageFps(), 101 / (0.3 + 0.97 + 0.25 + 0.06), 1e-9);
  // The load is left out, so 100 times are ranked: 97 of 0.010, then 0.020, 0.040 and 0.300. The
  // 99th is 0.040.
  EXPECT_NEAR(stats.Percentile(0.99), 0.040, 1e-6);
  EXPECT_NEAR(stats.Percentile(1.0), 0.300, 1e-6);
  EXPECT_NEAR(stats.Percentile(0.5), 0.010, 1e-6);
  // Frame 0 and the hitch; the load would make it three.
  EXPECT_EQ(stats.Over(1.0 / 30.0), 2);
  // the work of the 99 frames after the first, the scene load left out
  EXPECT_NEAR(stats.DrawCallsPerFrame(), (97 * 40 + 2 * 44) / 99.0, 1e-9);
  EXPECT_NEAR(stats.AllocationsPerFrame(), 4 / 99.0, 1e-9);
  EXPECT_EQ(stats.MostAllocations(), 3);
  EXPECT_EQ(stats.Summary(),
            "frame stats: 100 frames, 63.9 fps on average, slowest 300.0 ms (frame 0), slowest "
            "after the first 40.0 ms, 99% within 40.0 ms, 2 over 33.3 ms; 40.1 draw calls per "
            "frame; 0.04 allocations per frame, 3 at most; 1 scene load, the slowest 250.0 ms");
}

TEST(FrameStats, NoFramesSayNothingSlow) {
  const FrameStats stats;
  EXPECT_EQ(stats.Frames(), 0);
  // No time has passed, so the average must be 0 and not the result of 0 / 0.
  EXPECT_EQ(stats.AverageFps(), 0.0);
  EXPECT_EQ(stats.Percentile(0.99), 0.0);
  EXPECT_EQ(stats.Summary(),
            "frame stats: 0 frames, 0.0 fps on average, slowest 0.0 ms (frame -1), slowest after "
            "the first 0.0 ms, 99% within 0.0 ms, 0 over 33.3 ms; 0.0 draw calls per frame");
}

// The process's own counts: what a frame allocates and draws reaches the next Add.
TEST(FrameStats, TheFramesWorkIsWhatTheProcessCountedMeanwhile) {
  FrameStats stats;
  stats.Add(0.01, false);  // the start
  frontend::DeviceCounts::AddDrawCalls(7);
  std::vector<std::unique_ptr<int>> made;
  for (int i = 0; i < 5; ++i) made.push_back(std::make_unique<int>(i));
  stats.Add(0.01, false);
  EXPECT_DOUBLE_EQ(stats.DrawCallsPerFrame(), 7.0);
  // Skipping only here keeps the draw call check above running in builds that don't count
  // allocations.
  if (!frontend::DeviceCounts::CountsAllocations()) GTEST_SKIP() << "allocations not counted";
  EXPECT_TRUE(stats.CountsAllocations());
  EXPECT_GE(stats.MostAllocations(), 5);  // the ints and the vector's growth
  stats.Add(0.01, false);                 // a frame that made nothing
  // Two frames follow the first and one adds zero, so the average is exactly half the most. Any
  // allocation between the last two Adds, even in a check, would break this.
  EXPECT_EQ(stats.AllocationsPerFrame(), stats.MostAllocations() / 2.0);
}

}  // namespace
}  // namespace hw
