#pragma once
#include <glm/glm.hpp>

namespace hw {

struct InputState;
class JoyPad;

// The autopilot's one finger on the screen: it writes the primary pointer of InputState exactly
// as a device does (position in pixels from the bottom-left, down, and the press and release
// edges of the frame), and nothing else.
//
// Call exactly one of Drag, Lift or Tap per frame, after BeginFrame. A press lands on the frame
// it is asked for; a drag presses at the touch point first and moves the next frame, so the
// input manager sees the touch before the finger travels; a tap lifts a finger that is down,
// then presses on one frame and releases on the next at the same point, so the button under it
// hears both its press and its click.
class AutopilotFinger {
 public:
  // Where drags start, as a fraction of the screen: low in the middle, clear of the corner
  // buttons at the bottom and of the HUD at the top.
  static constexpr glm::vec2 kTouchPoint{0.5f, 0.3f};
  // How far the finger sits from the joystick ring's centre, as a fraction of the screen's
  // short side: well past the drag threshold and inside the handle's reach.
  static constexpr float kDragRadius = 0.07f;

  // Clears the edges of the previous frame.
  void BeginFrame(InputState& input);

  // Holds the finger down and drags towards `screenDirection` (any length but zero): pressed at
  // the touch point if it is up, else put off the ring's centre along the direction. The
  // ring is read from `pad` when there is one (it can slide after the finger), else taken to
  // be where the finger went down.
  void Drag(InputState& input, const JoyPad* pad, glm::vec2 screenDirection);
  // Lifts the finger if it is down.
  void Lift(InputState& input);
  // Taps `screen` (pixels). True on the frame the tap is complete (released over the point);
  // call again each frame with the same point until then.
  bool Tap(InputState& input, glm::vec2 screen);

  bool Down() const { return down_; }
  glm::vec2 TouchPoint(const InputState& input) const;

 private:
  void Press(InputState& input, glm::vec2 at);
  void Release(InputState& input);

  glm::vec2 touch_ = kTouchPoint;
  glm::vec2 pressedAt_{0.0f};
  bool down_ = false;
  bool tapping_ = false;  // the finger is down on a tap's point
};

}  // namespace hw
