/*
 * Turns one request per frame into pointer position, down state and press or release edges. down_
 * and tapping_ carry over between frames, so switching between a tap and a drag spends a frame on
 * the release first.
 */
#include "app/AutopilotFinger.h"

#include <algorithm>

#include "platform/services/Input.h"
#include "truck/Input.h"

namespace hw {

void AutopilotFinger::BeginFrame(InputState& input) {
  input.pointerPressed = false;
  input.pointerReleased = false;
}

glm::vec2 AutopilotFinger::TouchPoint(const InputState& input) const {
  return glm::vec2(input.screenSize) * touch_;
}

void AutopilotFinger::Press(InputState& input, glm::vec2 at) {
  input.pointerPosition = at;
  input.pointerDown = true;
  input.pointerPressed = true;
  pressedAt_ = at;
  down_ = true;
}

void AutopilotFinger::Release(InputState& input) {
  input.pointerDown = false;
  input.pointerReleased = true;
  down_ = false;
  tapping_ = false;
}

void AutopilotFinger::Drag(InputState& input, const JoyPad* pad, glm::vec2 screenDirection) {
  if (tapping_) {  // a drag never starts on a button
    Release(input);
    return;
  }
  if (!down_) {
    Press(input, TouchPoint(input));
    return;
  }
  const float length = glm::length(screenDirection);
  if (!(length > 0.0f)) return;  // the finger rests where it is
  const glm::vec2 ring = pad ? pad->RingCenter() : pressedAt_;
  const float shortSide = static_cast<float>(std::min(input.screenSize.x, input.screenSize.y));
  // Only the direction counts, not its length: on a screen whose short side is 1080 the finger
  // sits 75.6 pixels from the ring's centre.
  input.pointerPosition = ring + screenDirection / length * (kDragRadius * shortSide);
}

void AutopilotFinger::Lift(InputState& input) {
  if (down_) Release(input);
}

// From a driving finger this takes three calls: release, press, then the release that returns
// true. From a raised finger it takes two.
bool AutopilotFinger::Tap(InputState& input, glm::vec2 screen) {
  if (down_ && !tapping_) {  // a driving finger lifts first
    Release(input);
    return false;
  }
  if (!down_) {
    Press(input, screen);
    tapping_ = true;
    return false;
  }
  input.pointerPosition = screen;
  Release(input);
  return true;
}

}  // namespace hw
