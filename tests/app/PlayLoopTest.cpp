// The game's frame loop, headless: what it feeds the input step, how a run ends, and what it
// leaves in the Game. (On the device: tests/frontend/WindowRunTest.cpp.)
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/PlayLoop.h"
#include "platform/engine/Game.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

struct Loop : ::testing::Test {
  Game game;
  Loop() {
    game.SetLog(std::make_unique<MemoryLog>(false));
    game.NewScene("empty");
  }
};

// Every frame's input step hears the frame's index from 0, inside that frame, with the frame
// time asked for; a headless loop draws nothing.
TEST_F(Loop, TheInputStepOfEveryFrameHearsItsIndex) {
  struct Seen {
    int frame;
    int64_t frameCount;
    float dt;
  };
  std::vector<Seen> seen;
  LoopOptions o;
  o.frames = 4;
  o.frameTime = 0.05f;
  o.input = [&](Game& g, int frame) { seen.push_back({frame, g.FrameCount(), g.DeltaTime()}); };
  PlayLoop loop(game, o);
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(loop.FramesRun(), 4);
  ASSERT_EQ(seen.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].frame, i);
    EXPECT_EQ(seen[i].frameCount, i + 1) << "the input step runs inside its frame";
    EXPECT_FLOAT_EQ(seen[i].dt, 0.05f);
  }
  EXPECT_EQ(game.renderStep, nullptr);
}

// A run ends when its frames ran or when `finished` says so after a frame; progress hears
// every frame that does not end the run.
TEST_F(Loop, ARunEndsAtItsFramesOrWhenFinishedSaysSo) {
  struct Case {
    int frames, finishAfter;  // finishAfter: the frames run when `finished` says yes; -1 never
    int ran;
    std::vector<int> progress;
  };
  const Case cases[] = {
      {3, -1, 3, {1, 2, 3}}, {0, -1, 0, {}}, {-1, 2, 2, {1}}, {5, 2, 2, {1}}, {2, 5, 2, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frames " << c.frames << ", finish " << c.finishAfter);
    std::vector<int> progress;
    LoopOptions o;
    o.frames = c.frames;
    int ran = 0;
    o.finished = [&](Game&) { return ++ran == c.finishAfter; };
    o.progress = [&](Game&, int framesRun) { progress.push_back(framesRun); };
    PlayLoop loop(game, o);
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(loop.FramesRun(), c.ran);
    EXPECT_EQ(progress, c.progress);
    EXPECT_FALSE(loop.Frame()) << "an ended run stays ended";
  }
}

// The loop's hooks go with it: a later frame of the Game calls into no loop that is gone.
TEST_F(Loop, AnEndedLoopLeavesNoHookInTheGame) {
  int calls = 0;
  {
    LoopOptions o;
    o.frames = 2;
    o.input = [&](Game&, int) { ++calls; };
    PlayLoop(game, o).Run();
  }
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(game.inputStep, nullptr);
  EXPECT_EQ(game.renderStep, nullptr);
  game.Frame(1.0f / 60.0f);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace hw
