// The game's frame loop on the window (PlayLoop on the front end's device): pausing, and the
// recordings and figures it makes for the command line.
#include <SDL2/SDL.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayLoop.h"
#include "frontend/FrameClock.h"
#include "frontend/FrameStats.h"
#include "frontend/Frontend.h"
#include "platform/engine/Game.h"
#include "platform/services/HeadlessServices.h"
#include "platform/services/Input.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// Wall-clock seconds, independent of the game's own time, so a test can compare the two.
double Now() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

// SDL calls this on its timer thread while the frame loop is held. Pushing an event is allowed
// from there, and returning 0 cancels the timer.
Uint32 GiveFocusBack(Uint32, void*) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  return 0;  // once
}

// The game is held while the window has no focus: no frame runs, game time stands still, and
// the first frame after the pause is an ordinary one, however long the pause was.
TEST(WindowRun, APausedWindowHoldsTheGameAndResumesWithAnOrdinaryFrame) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  Game game;
  game.SetLog(std::make_unique<MemoryLog>(false));
  game.NewScene("empty");
  struct Sample {
    double real, time;
    float dt;
  };
  std::vector<Sample> samples;
  constexpr int kPauseAfter = 5, kLast = 12;
  constexpr Uint32 kPauseMs = 400;
  frontend::DeviceOptions device;
  device.width = 64;
  device.height = 64;
  device.offscreen = true;
  LoopOptions o;
  o.device = true;
  o.frameTime = 0.0f;  // the real clock paces it: frames stays -1
  frontend::FrameStats stats;
  o.frameStats = &stats;
  o.input = [&](Game& g, int frame) {
    samples.push_back({Now(), g.TimeExact(), g.DeltaTime()});
    if (frame == kPauseAfter) {
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      SDL_AddTimer(kPauseMs, GiveFocusBack, nullptr);
    }
    if (frame == kLast) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  ASSERT_TRUE(frontend::Init(game, device));
  EXPECT_EQ(PlayLoop(game, o).Run(), 0);
  frontend::Shutdown();
  SDL_QuitSubSystem(SDL_INIT_TIMER);

  ASSERT_EQ(samples.size(), size_t(kLast + 1));
  const Sample& before = samples[kPauseAfter];
  const Sample& after = samples[kPauseAfter + 1];
  EXPECT_GE(after.real - before.real, kPauseMs / 1000.0 * 0.9) << "a frame ran while paused";
  EXPECT_FLOAT_EQ(after.dt, frontend::FrameClock::kFirstFrame);
  EXPECT_NEAR(after.time - before.time, frontend::FrameClock::kFirstFrame, 1e-6)
      << "game time went on during the pause";
  for (size_t i = 1; i < samples.size(); ++i)
    EXPECT_LE(samples[i].dt, frontend::FrameClock::kLongestFrame);
  EXPECT_EQ(stats.Frames(), kLast + 1);
  EXPECT_LT(stats.Slowest(), kPauseMs / 1000.0 * 0.9) << "the pause counted as a frame";
}

// Without a script the input step reads the device: the window's events of a frame are in
// the game's input state at that frame's input step, and their edges last that frame.
TEST(WindowRun, WithoutAScriptTheInputStepReadsTheDevice) {
  Game game;
  game.SetLog(std::make_unique<MemoryLog>(false));
  game.NewScene("empty");
  frontend::DeviceOptions device;
  device.width = 100;
  device.height = 200;
  device.offscreen = true;
  device.vsync = false;
  ASSERT_TRUE(frontend::Init(game, device));
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 20;
  SDL_PushEvent(&press);
  std::vector<InputState> seen;
  LoopOptions o;
  o.device = true;
  o.frames = 2;
  o.finished = [&](Game& g) {
    seen.push_back(g.Input());
    return false;
  };
  EXPECT_EQ(PlayLoop(game, o).Run(), 0);
  frontend::Shutdown();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].pointerPressed);
  EXPECT_TRUE(seen[0].pointerDown);
  EXPECT_EQ(seen[0].pointerPosition, glm::vec2(10, 180));
  EXPECT_EQ(seen[0].screenSize, glm::ivec2(100, 200));
  EXPECT_FALSE(seen[1].pointerPressed);
  EXPECT_TRUE(seen[1].pointerDown);
}

// The command line's --gif and --frame-stats, through the executable and the shipped content.
class WindowCommand : public ::testing::Test {
 protected:
  // Process id and test name together give each test its own directory, even when tests run in
  // parallel processes. Leftovers under the same name are cleared first.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("hw_window_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs haulwright offscreen with `args`; answers its exit code and both outputs.
  int Run(const std::string& args, std::string& output) {
    // The variables in front apply to this one command and select SDL's offscreen video and dummy
    // audio drivers. Standard error joins the pipe so that messages can be checked too. A shell
    // splits the line, so paths in `args` must not contain spaces.
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(HW_EXE) + " --data-dir " + (dir / "data").string() +
                                " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    char buffer[512];
    output.clear();
    while (fgets(buffer, sizeof buffer, p)) output += buffer;
    // The output is read to its end first, so the child cannot block on a full pipe. A child
    // killed by a signal has no exit code and gives -1, which matches neither the expected 0 nor
    // 1.
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(WindowCommand, GifAndFrameStatsRecordARun) {
  const std::string gif = (dir / "run.gif").string();
  std::string out;
  ASSERT_EQ(Run("--scene clearing --frames 30 --gif " + gif + " --frame-stats", out), 0) << out;
  EXPECT_NE(out.find("frame stats: 30 frames, "), std::string::npos) << out;
  EXPECT_NE(out.find(" fps on average, slowest "), std::string::npos) << out;
  int error = 0;
  GifFileType* file = DGifOpenFileName(gif.c_str(), &error);
  ASSERT_NE(file, nullptr) << GifErrorString(error);
  // The image count is filled in while the file is read, so the checks below need this step first.
  ASSERT_EQ(DGifSlurp(file), GIF_OK);
  EXPECT_EQ(file->SWidth, 360);
  EXPECT_EQ(file->SHeight, 640);
  EXPECT_GE(file->ImageCount, 1);
  // 30 frames with every second one recorded gives 15.
  EXPECT_LE(file->ImageCount, 15) << "every 2nd frame at the most";
  DGifCloseFile(file, &error);
}

TEST_F(WindowCommand, AGifThatCannotBeWrittenFailsTheRun) {
  std::string out;
  // The directories do not exist, so here the file cannot even be opened. /dev/full below covers
  // the other case: it opens, but writing to it fails.
  EXPECT_EQ(Run("--scene clearing --frames 5 --gif " + (dir / "no/such/dir.gif").string(), out), 1);
  EXPECT_NE(out.find("cannot write the GIF"), std::string::npos) << out;
  EXPECT_EQ(Run("--scene clearing --frames 5 --gif /dev/full", out), 1);
  EXPECT_NE(out.find("No space left on device"), std::string::npos) << out;
}

}  // namespace
}  // namespace hw
