/*
 * Reduces mouse and touch events to one pointer by tracking who holds it. Events go through Press
 * and Lift, which change the holder and latch an edge; Fill then copies the result into the
 * frame's input and clears the edges, so it belongs once per frame, after the events.
 */
#include "platform/services/PrimaryPointer.h"

#include "platform/services/Input.h"

namespace hw {

void PrimaryPointer::Press(Holder holder, glm::vec2 at) {
  holder_ = holder;
  position_ = at;
  pressedEdge_ = true;
  // A press drops an unreported release, while Lift keeps an unreported press. Down then up before
  // Fill therefore reports both edges, and up then down reports the press alone.
  releasedEdge_ = false;
}

void PrimaryPointer::Lift(glm::vec2 at) {
  holder_ = Holder::None;
  position_ = at;
  releasedEdge_ = true;
}

void PrimaryPointer::FingerDown(int64_t finger, glm::vec2 at) {
  if (holder_ != Holder::None) return;
  finger_ = finger;
  Press(Holder::Finger, at);
}

void PrimaryPointer::FingerMove(int64_t finger, glm::vec2 at) {
  if (holder_ == Holder::Finger && finger == finger_) position_ = at;
}

void PrimaryPointer::FingerUp(int64_t finger, glm::vec2 at) {
  if (holder_ == Holder::Finger && finger == finger_) Lift(at);
}

void PrimaryPointer::FingerCancel(int64_t finger) {
  if (holder_ == Holder::Finger && finger == finger_) Lift(position_);
}

void PrimaryPointer::MouseDown(glm::vec2 at) {
  if (holder_ == Holder::None) Press(Holder::Mouse, at);
}

void PrimaryPointer::MouseMove(glm::vec2 at) {
  if (holder_ != Holder::Finger) position_ = at;
}

void PrimaryPointer::MouseUp(glm::vec2 at) {
  if (holder_ == Holder::Mouse) Lift(at);
}

void PrimaryPointer::Release() {
  if (holder_ != Holder::None) Lift(position_);
}

void PrimaryPointer::Fill(InputState& input) {
  input.pointerPressed = pressedEdge_;
  input.pointerReleased = releasedEdge_;
  input.pointerDown = Down();
  input.pointerPosition = position_;
  pressedEdge_ = releasedEdge_ = false;
}

}  // namespace hw
