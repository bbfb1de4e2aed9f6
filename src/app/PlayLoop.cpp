/*
 * Runs the game frame by frame, headless or on a device, until a frame count, a callback or a
 * closed window ends it. Start hooks the input and render steps into the game, Frame makes one
 * pass, and Finish completes the recordings. On a device, DeviceFrameStart decides before the
 * game's frame what will be recorded, and AfterDraw carries that out from inside the render step.
 * `ran_` links them: it is the index of the current frame until the game's frame returns, and the
 * count of frames run after that.
 */
#include "app/PlayLoop.h"

#include <thread>
#include <vector>

#include "platform/engine/Game.h"

#if HW_HAS_FRONTEND
#include "frontend/FrameClock.h"
#include "frontend/FrameStats.h"
#include "frontend/Frontend.h"
#endif
#if HW_HAS_FRONTEND && !defined(__EMSCRIPTEN__)  // the page writes no files
#include "frontend/GifWriter.h"
#include "frontend/Screenshot.h"
#define HW_RECORDINGS 1
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hw {

namespace {
#if HW_RECORDINGS
constexpr int kGifEvery = 2;  // frames per GIF picture
#endif
constexpr std::chrono::microseconds kRealFrame{16667};

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// State that exists only for a run on the device; a null `device_` is how the rest of the loop
// knows that it is headless.
struct PlayLoop::DeviceRun {
#if HW_HAS_FRONTEND
  explicit DeviceRun(float frameTime) : clock(frameTime) {}
  frontend::FrameClock clock;
#endif
  double frameStart = -1.0;  // the real time the frame before started, while running
  bool loadFrame = false;    // that frame applied a scene load
#if HW_RECORDINGS
  frontend::GifWriter gif;
  std::string gifError, screenshotError;
  bool capture = false, captured = false, record = false;
  int pictures = 0;
#endif

  // Books the time from the last frame's start to `at`, then clears the start. A pass that follows
  // a pause therefore finds -1 and adds nothing, which keeps the waiting out of the statistics.
  void FrameEnded(double at, frontend::FrameStats* stats) {
#if HW_HAS_FRONTEND
    if (stats && frameStart >= 0.0) stats->Add(at - frameStart, loadFrame);
#else
    (void)at, (void)stats;
#endif
    frameStart = -1.0;
  }
};

PlayLoop::PlayLoop(Game& game, const LoopOptions& options) : game_(game), options_(options) {
#if HW_HAS_FRONTEND
  if (options_.device) device_ = std::make_unique<DeviceRun>(options_.frameTime);
#else
  options_.device = false;  // this build has no front end
#endif
}

PlayLoop::~PlayLoop() {
  // The installed steps capture `this`, so they must not outlive the loop. A loop that never
  // started has installed none and leaves the game's steps alone.
  if (!started_) return;
  game_.inputStep = nullptr;
  game_.renderStep = nullptr;
}

int PlayLoop::Run() {
  if (!Start()) return 1;
#ifdef __EMSCRIPTEN__
  // The rate of 0 leaves the pace to the browser's animation frames, and EM_FALSE makes this call
  // return at once while the callback goes on using `this`.
  emscripten_set_main_loop_arg([](void* loop) { static_cast<PlayLoop*>(loop)->Frame(); }, this, 0,
                               EM_FALSE);
  return 0;
#else
  while (Frame()) {
  }
  return Finish();
#endif
}

bool PlayLoop::Start() {
#if HW_RECORDINGS
  // The GIF is opened before any step is installed, so a failure here leaves the game untouched
  // and the destructor with nothing to undo.
  if (device_ && !options_.gif.empty()) {
    const glm::ivec2 size = frontend::FramebufferSize();
    if (!device_->gif.Open(options_.gif, size.x, size.y, &device_->gifError)) {
      game_.GetLog().Line(device_->gifError);
      return false;
    }
  }
#endif
  started_ = true;
  if (options_.input) {
    game_.inputStep = [this](Game& g) {
#if HW_HAS_FRONTEND
      // Set before the source runs, so that a script or pilot places its pointer against the
      // present window size.
      if (device_) g.Input().screenSize = frontend::FramebufferSize();
#endif
      options_.input(g, ran_);
    };
  }
#if HW_HAS_FRONTEND
  if (device_) {
    if (!options_.input) game_.inputStep = [](Game& g) { frontend::FillInput(g.Input()); };
    game_.renderStep = [this](Game& g) {
      frontend::Draw(g);
      AfterDraw(g);
    };
  }
#endif
  next_ = std::chrono::steady_clock::now();
  return true;
}

bool PlayLoop::Frame() {
  if (over_) return false;
  // Tested before the frame, so a limit of 0 runs none; a negative limit never matches.
  if (options_.frames >= 0 && ran_ >= options_.frames) return End();
  float dt = options_.frameTime;
  if (device_) {
    const DevicePass pass = DeviceFrameStart(dt);
    if (pass == DevicePass::Closed) return End();
    // A paused pass is not counted in `ran_`, so frame limits and input indices carry on unchanged
    // after the pause.
    if (pass == DevicePass::Paused) return true;
  }
  game_.Frame(dt);
#if HW_HAS_FRONTEND
  if (device_) frontend::Present();
#endif
  ++ran_;
  if (options_.finished && options_.finished(game_)) return End();
  if (options_.progress) options_.progress(game_, ran_);
  if (options_.keepRealTime) {
    // The due time advances by a fixed step and is not taken from the clock: after a slow frame
    // the next ones sleep less or not at all until the schedule is met again.
    next_ += kRealFrame;
    std::this_thread::sleep_until(next_);
  }
  return true;
}

// The device's part of a pass before the game's frame: the events, the frame's real time and
// game time (`dt`), and what this frame records. Paused: the wait in place of the frame.
PlayLoop::DevicePass PlayLoop::DeviceFrameStart(float& dt) {
#if HW_HAS_FRONTEND
  DeviceRun& d = *device_;
  const frontend::DeviceState state = frontend::PollEvents();
  if (state == frontend::DeviceState::Closed) return DevicePass::Closed;
  const double start = Now();
  // The frame before ends where this pass begins, so its time includes the drawing and the
  // showing. This comes before the pause test, or that last frame would be lost.
  d.FrameEnded(start, options_.frameStats);
  if (state == frontend::DeviceState::Paused) {
    d.clock.Pause();
    frontend::WaitWhilePaused(game_);
    return DevicePass::Paused;
  }
  d.frameStart = start;
  d.loadFrame = game_.SceneLoadPending();
#if HW_RECORDINGS
  // True just for the last frame of a limited run: with 300 frames, when `ran_` is 299.
  d.capture = !options_.screenshot.empty() && options_.frames >= 0 && ran_ + 1 == options_.frames;
  d.record = d.gif.IsOpen() && d.gifError.empty() && ran_ % kGifEvery == 0;
  if (d.record && d.pictures == kGifPictures) {
    game_.GetLog().Line("the GIF " + options_.gif + " is full: it holds the first " +
                        std::to_string(kGifPictures) + " pictures of the run");
    // Going from 600 to 601 makes the equality above fail from now on, while the test below still
    // stops the recording.
    ++d.pictures;  // said once
  }
  d.record = d.record && d.pictures < kGifPictures;
#endif
  dt = d.clock.Next(start);
#else
  (void)dt;
#endif
  return DevicePass::Frame;
}

// The render step's end: the frame's picture is drawn and not yet shown.
void PlayLoop::AfterDraw(Game& game) {
#if HW_RECORDINGS
  DeviceRun& d = *device_;
  const glm::ivec2 size = frontend::FramebufferSize();
  if (d.capture) {
    d.captured = frontend::WriteScreenshot(options_.screenshot, size.x, size.y, &d.screenshotError);
    d.capture = false;
  }
  if (d.record) {
    const std::vector<uint8_t> rgba = frontend::ReadFramebuffer(size.x, size.y);
    // Only a picture that was taken counts; a message left in `gifError` stops further recording
    // and makes Finish return 1.
    if (d.gif.AddFrame(rgba.data(), size.x, size.y, game.TimeExact(), &d.gifError)) ++d.pictures;
    d.record = false;
  }
#else
  (void)game;
#endif
}

bool PlayLoop::End() {
  over_ = true;
  return false;
}

int PlayLoop::Finish() {
  int code = 0;
  if (!device_) return code;
  DeviceRun& d = *device_;
  // The last frame has no following pass to book its time, so it is done here.
  d.FrameEnded(Now(), options_.frameStats);
#if HW_RECORDINGS
  Log& log = game_.GetLog();
  if (!options_.screenshot.empty()) {
    // Without a frame limit no frame is known in advance to be the last, so `capture` was never
    // set and the scene is drawn once more for the picture.
    if (options_.frames < 0) {
      // an endless run: the picture of the frame the window closed on
      const glm::ivec2 size = frontend::FramebufferSize();
      frontend::Draw(game_);
      d.captured =
          frontend::WriteScreenshot(options_.screenshot, size.x, size.y, &d.screenshotError);
    }
    if (!d.captured) {
      log.Line(d.screenshotError.empty() ? "no frame ran, so no screenshot was written"
                                         : d.screenshotError);
      code = 1;
    }
  }
  if (d.gif.IsOpen()) {
    // Close can fail too, so the error is tested again after it.
    if (d.gifError.empty()) d.gif.Close(&d.gifError);
    if (!d.gifError.empty()) {
      log.Line(d.gifError);
      code = 1;
    }
  }
#endif
  return code;
}

}  // namespace hw
