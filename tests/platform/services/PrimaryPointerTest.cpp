/*
 * Plays scripted touch, mouse and focus events into a PrimaryPointer and checks what it reports at
 * the end of each frame. Every case is a flat list of steps: event steps become calls on the
 * pointer, while a Frame step calls Fill on a new InputState and compares the edges and the
 * position. A case starts with its own pointer, and state carries over from step to step, so the
 * order of the steps is the thing under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Input.h"
#include "platform/services/PrimaryPointer.h"

namespace hw {
namespace {

// One device event, or the end of a frame with what the game must see.
struct Step {
  enum Kind {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    MouseDown,
    MouseMove,
    MouseUp,
    Release,
    Frame
  } kind;
  // Stays 0 for the mouse, release and frame steps, which do not read it.
  int finger = 0;
  // Where the event happens, or on a Frame step the position expected. Only x varies; the loop
  // gives each point the same y of 100.
  float x = 0;
  // Frame: the expected input; "P" pressed, "R" released, "D" down, in that order
  std::string edges = {};
};

Step Down(int finger, float x) {
  return {Step::FingerDown, finger, x};
}
Step Move(int finger, float x) {
  return {Step::FingerMove, finger, x};
}
Step Up(int finger, float x) {
  return {Step::FingerUp, finger, x};
}
// A cancel has no position of its own, so the release is expected at the finger's last known
// place: 40 after the move in the cancelled-touch case.
Step Cancel(int finger) {
  return {Step::FingerCancel, finger};
}
Step Frame(const char* edges, float x) {
  return {Step::Frame, 0, x, edges};
}

TEST(PrimaryPointer, FollowsTheFirstFingerAndTheMouseByTheRules) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the second case finger 2 goes down while finger 1 is held, so its move to 60 and its lift
  // leave the position at 10. Its later move to 80 does not disturb the release at 16 either, and
  // finger 3 is followed at 90 because nothing is held by then.
  const Case cases[] = {
      {"a drag",
       {Down(1, 10), Frame("PD", 10), Move(1, 20), Frame("D", 20), Up(1, 30), Frame("R", 30),
        Frame("", 30)}},
      {"a second finger is ignored until the first lifts",
       {Down(1, 10), Down(2, 50), Move(2, 60), Frame("PD", 10), Up(2, 70), Move(1, 15),
        Frame("D", 15), Up(1, 16), Move(2, 80), Frame("R", 16), Down(3, 90), Frame("PD", 90)}},
      {"a finger down while another is held stays ignored after the first lifts",
       {Down(1, 10), Down(2, 50), Up(1, 11), Frame("PR", 11), Move(2, 60), Up(2, 61),
        Frame("", 11)}},
      {"a cancelled touch is a release where the finger was",
       {Down(1, 10), Move(1, 40), Frame("PD", 40), Cancel(1), Frame("R", 40)}},
      {"a cancel of an ignored finger changes nothing",
       {Down(1, 10), Down(2, 50), Cancel(2), Frame("PD", 10)}},
      {"a tap within one frame reports both edges", {Down(1, 10), Up(1, 12), Frame("PR", 12)}},
      {"up then down within one frame reports the new press alone",
       {Down(1, 10), Frame("PD", 10), Up(1, 10), Down(2, 90), Frame("PD", 90)}},
      {"focus lost or page hidden releases the pointer",
       {Down(1, 10), Frame("PD", 10), {Step::Release}, Frame("R", 10), Up(1, 30), Frame("", 10)}},
      {"the mouse drags and hovers",
       {{Step::MouseMove, 0, 5},
        Frame("", 5),
        {Step::MouseDown, 0, 6},
        {Step::MouseMove, 0, 9},
        Frame("PD", 9),
        {Step::MouseUp, 0, 12},
        Frame("R", 12)}},
      {"a finger is ignored while the mouse button is held, and the mouse while a finger is",
       {{Step::MouseDown, 0, 6},
        Down(1, 40),
        Up(1, 41),
        Frame("PD", 6),
        {Step::MouseUp, 0, 7},
        Down(2, 50),
        {Step::MouseDown, 0, 1},
        {Step::MouseMove, 0, 2},
        {Step::MouseUp, 0, 3},
        Frame("PD", 50)}},
  };
  for (const Case& c : cases) {
    PrimaryPointer pointer;
    int frame = 0;
    for (const Step& s : c.steps) {
      const glm::vec2 at(s.x, 100.0f);
      switch (s.kind) {
        case Step::FingerDown:
          pointer.FingerDown(s.finger, at);
          break;
        case Step::FingerMove:
          pointer.FingerMove(s.finger, at);
          break;
        case Step::FingerUp:
          pointer.FingerUp(s.finger, at);
          break;
        case Step::FingerCancel:
          pointer.FingerCancel(s.finger);
          break;
        case Step::MouseDown:
          pointer.MouseDown(at);
          break;
        case Step::MouseMove:
          pointer.MouseMove(at);
          break;
        case Step::MouseUp:
          pointer.MouseUp(at);
          break;
        case Step::Release:
          pointer.Release();
          break;
        case Step::Frame: {
          InputState input;
          pointer.Fill(input);
          // The letters are put together in a fixed order, so a tap inside one frame reads "PR"
          // and a new press that is still held reads "PD".
          std::string seen = std::string(input.pointerPressed ? "P" : "") +
                             (input.pointerReleased ? "R" : "") + (input.pointerDown ? "D" : "");
          EXPECT_EQ(seen, s.edges) << c.name << ", frame " << frame;
          EXPECT_EQ(input.pointerPosition.x, s.x) << c.name << ", frame " << frame;
          // Counts Frame steps and not events, so a failure message gives the zero-based index of
          // the expectation within its case.
          ++frame;
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace hw
