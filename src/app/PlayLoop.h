#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace hw {

class Game;
namespace frontend {
class FrameStats;
}

// How a run goes: on the device or headless, its clock, its input, its end, its recordings.
struct LoopOptions {
  // Frames on the front end's device (frontend::Init done before the run, Shutdown after it):
  // each one pumped, drawn and shown. False: headless.
  bool device = false;
  int frames = -1;  // frames to run; -1: until the device closes or `finished` says so
  // Game time of every frame. 0: the real time since the frame before (FrameClock: at most
  // 0.1 s, the first frame and the one after a pause 1/60 s); on the device only.
  float frameTime = 1.0f / 60.0f;
  bool keepRealTime = false;  // headless: sleep between frames so that they keep to 60 a second
  // The frame's input source at the input step, with the frame's index from 0; it keeps the
  // pointer and key state from frame to frame. On the device the screen size is the device's
  // and no source means the device's own input (frontend::FillInput); headless, no source
  // means no input (and no pointer routing).
  std::function<void(Game&, int frame)> input;
  // Asked after every frame: true ends the run there (an autopilot that has played its part, a
  // scene that could not be loaded).
  std::function<bool(Game&)> finished;
  // Told after every frame that does not end the run, with the frames run so far.
  std::function<void(Game&, int framesRun)> progress;
  // recordings of a run on the desktop's device
  std::string screenshot;  // a PNG of the last frame (an endless run: of the one it ended on)
  std::string gif;         // an animated GIF (GifWriter): every 2nd frame, kGifPictures at most
  frontend::FrameStats* frameStats = nullptr;  // hears the real time of every frame
};

// The one frame loop of the game: the window, the browser page and headless play all run
// their frames through Frame(). It installs the game's input step (the source of
// LoopOptions::input) and, on the device, its render step (frontend::Draw, then the
// recordings); the engine routes the pointer itself. While the device is paused no frame runs
// and game time stands still; the first frame after it is an ordinary one.
class PlayLoop {
 public:
  static constexpr int kGifPictures = 600;  // 20 s of a 60 fps run

  PlayLoop(Game& game, const LoopOptions& options);
  ~PlayLoop();  // the game's input and render steps go back to none
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;

  // The whole run: frames until it is over, then the screenshot and the GIF are finished.
  // Returns the exit code: 0, or 1 with a message on the game's log when the GIF, the
  // screenshot or the device failed. In the browser it hands Frame to the page's frame loop
  // and returns 0 at once: the loop must then live as long as the page.
  int Run();
  // One pass: a frame, or on a paused device a wait in its place. False once the run is over.
  bool Frame();

  int FramesRun() const { return ran_; }

 private:
  struct DeviceRun;  // the device's clock, frame times and recordings
  bool Start();
  int Finish();
  bool End();
  enum class DevicePass { Frame, Paused, Closed };
  DevicePass DeviceFrameStart(float& dt);
  void AfterDraw(Game& game);

  Game& game_;
  LoopOptions options_;
  std::unique_ptr<DeviceRun> device_;
  int ran_ = 0;
  bool started_ = false, over_ = false;
  std::chrono::steady_clock::time_point next_;  // keepRealTime: when the next frame is due
};

}  // namespace hw
