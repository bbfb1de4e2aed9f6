// The window's frame clock and its frame-time record.
#include <gtest/gtest.h>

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
  // Not read for a pause step, and neither is its time, since Pause takes no argument.
  float dt;
};

TEST(FrameClock, RealTimePacesTheGameStallsAreCutAndPausesDoNotCount) {
  // After a stall the next frame is measured from the late time itself: 3.0 is cut to the longest
  // frame, yet 3.01 gives 0.01, so the lost time is not paid back later. A pause makes the clock
  // forget its last time, so 61.0 gives a first frame and not 59.5 s.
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
    // A new clock for each case, since the first step expects the first-frame length.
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

TEST(FrameClock, AFixedStepIgnoresTheRealClockAndPauses) {
  FrameClock clock(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(clock.Next(0.0), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(clock.Next(10.0), 1.0f / 60.0f);
  clock.Pause();
  EXPECT_FLOAT_EQ(clock.Next(100.0), 1.0f / 60.0f);
}

TEST(FrameStats, TheSlowestFrameAveragesAndSceneLoadsApart) {
  FrameStats stats;
  for (int i = 0; i < 98; ++i) stats.Add(0.010, false);
  // Frames are numbered from 0 with loads included, so the load is 98 and the hitch 99, while
  // Frames() leaves the load out and gives 100.
  stats.Add(0.250, true);   // frame 98 loads a scene
  stats.Add(0.040, false);  // frame 99: the hitch
  stats.Add(0.020, false);  // frame 100
  EXPECT_EQ(stats.Frames(), 100);
  EXPECT_EQ(stats.SceneLoads(), 1);
  EXPECT_DOUBLE_EQ(stats.Slowest(), 0.040);
  EXPECT_EQ(stats.SlowestFrame(), 99);
  EXPECT_DOUBLE_EQ(stats.SlowestLoad(), 0.250);
  // The average does include the load: 101 pictures in 1.29 s, about 78.3 a second.
  EXPECT_NEAR(stats.AverageFps(), 101 / (0.98 + 0.25 + 0.06), 1e-9);
  // Sorted without the load, the times are 98 of 10 ms, then 20 and 40, so the 99th of 100 is 20
  // ms.
  EXPECT_NEAR(stats.Percentile(0.99), 0.020, 1e-6);
  EXPECT_NEAR(stats.Percentile(1.0), 0.040, 1e-6);
  EXPECT_NEAR(stats.Percentile(0.5), 0.010, 1e-6);
  EXPECT_EQ(stats.Over(1.0 / 30.0), 1);
  EXPECT_EQ(stats.Summary(),
            "frame stats: 100 frames, 78.3 fps on average, slowest 40.0 ms (frame 99), 99% "
            "within 20.0 ms, 1 over 33.3 ms; 1 scene load, the slowest 250.0 ms");
}

TEST(FrameStats, NoFramesSayNothingSlow) {
  const FrameStats stats;
  EXPECT_EQ(stats.Frames(), 0);
  // With no time recorded the average must be a plain 0, not the result of 0 / 0; the summary then
  // shows frame -1 and drops its scene load part.
  EXPECT_EQ(stats.AverageFps(), 0.0);
  EXPECT_EQ(stats.Percentile(0.99), 0.0);
  EXPECT_EQ(stats.Summary(),
            "frame stats: 0 frames, 0.0 fps on average, slowest 0.0 ms (frame -1), 99% within "
            "0.0 ms, 0 over 33.3 ms");
}

}  // namespace
}  // namespace hw
