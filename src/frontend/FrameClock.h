#pragma once

namespace hw::frontend {

// The game time each frame of the window lasts. A fixed step makes runs repeatable (scripted
// input, screenshots, recordings); otherwise the real time since the frame before, at most
// kLongestFrame, so a stall slows the game down instead of making it jump. A pause holds the
// clock: the first frame after it lasts kFirstFrame, whatever the pause lasted.
class FrameClock {
 public:
  static constexpr float kLongestFrame = 0.1f;
  static constexpr float kFirstFrame = 1.0f / 60.0f;  // the first frame, and after a pause

  explicit FrameClock(float fixedStep = 0.0f) : fixedStep_(fixedStep) {}

  // The duration of the frame that starts at `now` (seconds of the real clock).
  float Next(double now);
  // Paused: no frame runs until the next Next(), which starts afresh.
  void Pause() { running_ = false; }

 private:
  float fixedStep_;  // 0: the real clock
  bool running_ = false;
  double last_ = 0.0;
};

}  // namespace hw::frontend
