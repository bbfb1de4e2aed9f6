#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace hw {

struct InputState;

// The one pointer the game sees, made from a device's raw mouse and touch events (the browser
// front end feeds it; positions are whatever pixels the caller uses, the front end's are
// framebuffer pixels from the bottom-left).
//
// The first finger down while the pointer is up becomes the pointer; other fingers are ignored
// until it lifts. A cancelled touch, and Release() (focus lost, page hidden), count as lifting
// it. The mouse's main button drives the pointer while no finger does, and a finger is ignored
// while that button is held; the mouse moves the position while nothing is pressed.
//
// Edges: Fill reports a press and a release that happened since the last Fill. A press and
// its release within one frame are both reported; a release and a new press within one frame
// report the new press alone (the interface closes the old press when the new one arrives).
class PrimaryPointer {
 public:
  // events, in the order the device delivers them
  void FingerDown(int64_t finger, glm::vec2 at);
  void FingerMove(int64_t finger, glm::vec2 at);
  void FingerUp(int64_t finger, glm::vec2 at);
  void FingerCancel(int64_t finger);  // released where it last was
  void MouseDown(glm::vec2 at);
  void MouseMove(glm::vec2 at);
  void MouseUp(glm::vec2 at);
  void Release();

  // frame: this frame's edges, the pressed state and the position into `input`; the next
  // frame's edges start empty
  void Fill(InputState& input);

  // queries
  bool Down() const { return holder_ != Holder::None; }
  glm::vec2 Position() const { return position_; }

 private:
  enum class Holder { None, Mouse, Finger };
  void Press(Holder holder, glm::vec2 at);
  void Lift(glm::vec2 at);

  Holder holder_ = Holder::None;
  int64_t finger_ = 0;
  glm::vec2 position_{0.0f};
  bool pressedEdge_ = false, releasedEdge_ = false;
};

}  // namespace hw
