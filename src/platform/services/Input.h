#pragma once
#include <glm/glm.hpp>

namespace hw {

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

  bool KeyDown(Key k) const { return keys[static_cast<int>(k)]; }
};

}  // namespace hw
