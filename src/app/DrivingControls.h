#pragma once
#include <glm/glm.hpp>

#include "app/AutopilotFinger.h"
#include "platform/engine/FunctionRef.h"

namespace hw {

class Game;
class Scene;
struct InputState;

// The keyboard and a gamepad play through the pointer, with the autopilot's finger
// (AutopilotFinger): what they do reaches the game exactly as a finger on the screen does, the
// joystick pad showing under it.
//
//   a direction held   W A S D or the arrow keys, else the gamepad's left stick or D-pad: the
//                      finger presses low in the middle of the screen and drags towards it
//                      (screen up: W, the stick pushed forward); letting go lifts it
//   the tap button     the gamepad's south button, Space or Enter: taps the main button of the
//                      screen that shows (the start screen, the victory screen's next level, the
//                      game-over screen's retry); with none of them showing, nothing
//
// The device's own pointer comes first: while it is pressed, or goes down or up within the
// frame, it is the pointer and the controls' finger is forgotten (the interface closes that
// press when the new one arrives); the controls take over again once it is up.
class DrivingControls {
 public:
  // The input step: `source` writes this frame's input into the game's input state (the
  // device's FillInput, or a script); then the controls write their finger over an idle
  // pointer. The source sees its own pointer as it left it, never the controls' finger.
  void Frame(Game& game, FunctionRef<void(InputState&)> source);

  // queries
  bool FingerDown() const { return finger_.Down(); }
  // The direction the controls hold, in screen axes: the keys', else the stick's; zero for none.
  static glm::vec2 Direction(const InputState& input);
  // The centre of the main button of the screen showing in `scene` (see above), in pixels.
  static bool MainButton(const Scene& scene, glm::vec2& at);

 private:
  struct Pointer {
    glm::vec2 position{0.0f};
    bool down = false;
  };

  Pointer source_;  // the source's pointer at the end of its last frame
  AutopilotFinger finger_;
  glm::vec2 fingerAt_{0.0f};
  bool tapping_ = false;  // a tap is under way at tapAt_
  glm::vec2 tapAt_{0.0f};
  bool tapHeld_ = false;  // the tap button at the last frame
};

}  // namespace hw
