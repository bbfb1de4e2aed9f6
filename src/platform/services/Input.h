#pragma once
#include <glm/glm.hpp>

namespace hw {

// The driving keys: W A S D, and the arrow keys, which the devices report as the same four.
enum class Key { W, A, S, D, Count };

// Input state as the device (or a script) left it for this frame. Screen positions are in
// pixels with (0, 0) at the bottom-left corner, y up.
struct InputState {
  glm::vec2 pointerPosition{0.0f};
  bool pointerDown = false;      // the primary pointer is pressed
  bool pointerPressed = false;   // went down this frame
  bool pointerReleased = false;  // went up this frame
  bool keys[static_cast<int>(Key::Count)] = {};
  glm::ivec2 screenSize{720, 1280};
  // The gamepad's stick and the tap button, as the device reads them. The game reads neither:
  // the app turns them, and the keys, into the pointer before the engine routes it
  // (app/DrivingControls); scripts set neither.
  glm::vec2 stick{0.0f};  // left stick past its dead zone, or the D-pad: x right, y up, length <= 1
  bool tapButton = false;  // held: the gamepad's south button, or Space or Enter

  bool KeyDown(Key k) const { return keys[static_cast<int>(k)]; }
};

}  // namespace hw
