/*
 * Feeds synthetic SDL events to an offscreen window and checks what the game would see: pointer
 * position and edges, the paused state and redraw requests. The fixture's helpers push events onto
 * SDL's queue, and Frame then polls the window and fills an InputState, which stands for one
 * frame. A test therefore decides which events share a frame by where it calls Frame. Events carry
 * positions from the top left, while the game gets them from the bottom left.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontend/Window.h"
#include "platform/services/Input.h"

namespace hw {
namespace {

// The offscreen window, fed with events as the device would send them.
struct Pointer : ::testing::Test {
  frontend::Window window;
  // Kept from frame to frame and refilled by Frame, which hands out a copy, so a test can keep an
  // earlier frame's state.
  InputState input;
  void SetUp() override {
    frontend::Window::Options o;
    o.width = 100;
    o.height = 200;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    ASSERT_TRUE(window.Open(o, &error)) << error;
    // Opening the window can queue events of its own; dropping them leaves each test with just the
    // events it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Coordinates are pixels from the top left. `fromTouch` marks the event with the device id SDL
  // gives to mouse events it makes from touches.
  static void Mouse(bool down, int x, int y, bool fromTouch = false) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // Finger positions are fractions of the window, from 0 to 1, not pixels.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void FocusLost() { WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }
  static void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  static void AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  // One frame: the events so far, then what the game sees.
  InputState Frame() {
    // Polling must come first, since it takes in the queued events that the fill then reports.
    window.PollEvents();
    window.FillInput(input);
    return input;
  }
};

TEST_F(Pointer, TheMouseIsThePointerInFramebufferPixelsFromTheBottomLeft) {
  Mouse(true, 10, 20);
  InputState in = Frame();
  EXPECT_TRUE(in.pointerPressed);
  EXPECT_TRUE(in.pointerDown);
  // The window is 200 high, so 20 from the top is 200 - 20 = 180 from the bottom.
  EXPECT_EQ(in.pointerPosition, glm::vec2(10, 180));
  EXPECT_EQ(in.screenSize, glm::ivec2(100, 200));
  in = Frame();
  EXPECT_FALSE(in.pointerPressed) << "an edge lasts one frame";
  EXPECT_TRUE(in.pointerDown);
  Mouse(false, 30, 40);
  in = Frame();
  EXPECT_TRUE(in.pointerReleased);
  EXPECT_FALSE(in.pointerDown);
  EXPECT_EQ(in.pointerPosition, glm::vec2(30, 160));
}

TEST_F(Pointer, MouseEventsMadeFromTouchesAreDropped) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Mouse(true, 1, 1, true);
  InputState in = Frame();
  EXPECT_TRUE(in.pointerPressed);
  // The finger's place: 0.5 * 100 = 50 across and 200 - 0.25 * 200 = 150 up. Had the mouse event
  // counted, the position would be near the top left corner.
  EXPECT_EQ(in.pointerPosition, glm::vec2(50, 150));
  Mouse(false, 1, 1, true);
  in = Frame();
  // The finger is still down, so the release that came with the touch's mouse id must not end the
  // press.
  EXPECT_FALSE(in.pointerReleased);
  EXPECT_TRUE(in.pointerDown);
}

TEST_F(Pointer, OnlyTheFirstFingerDrivesThePointer) {
  Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
  Frame();
  Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);  // ignored while the first is down
  Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f);
  Finger(SDL_FINGERUP, 2, 0.8f, 0.8f);
  InputState in = Frame();
  EXPECT_FALSE(in.pointerPressed);
  EXPECT_FALSE(in.pointerReleased);
  // Still the first finger's place, (0.1 * 100, 200 - 0.1 * 200), although the second one moved
  // and lifted.
  EXPECT_EQ(in.pointerPosition, glm::vec2(10, 180));
  Finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f);
  in = Frame();
  EXPECT_EQ(in.pointerPosition, glm::vec2(20, 100));
  Finger(SDL_FINGERUP, 1, 0.2f, 0.5f);
  in = Frame();
  EXPECT_TRUE(in.pointerReleased);
  Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);  // now another finger may take over
  EXPECT_TRUE(Frame().pointerPressed);
}

// No finger-up event is pushed here, so without this rule the pointer would stay down after the
// focus is gone.
TEST_F(Pointer, ATouchLostWithTheFocusIsARelease) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  FocusLost();
  const InputState in = Frame();
  EXPECT_TRUE(in.pointerReleased);
  EXPECT_FALSE(in.pointerDown);
}

TEST_F(Pointer, EdgesWithinOneFrameKeepTheirMeaning) {
  Mouse(true, 10, 10);
  Mouse(false, 10, 10);  // a tap shorter than a frame: both edges, not down
  InputState in = Frame();
  EXPECT_TRUE(in.pointerPressed);
  EXPECT_TRUE(in.pointerReleased);
  EXPECT_FALSE(in.pointerDown);
  // The press gets a frame of its own, so the next frame starts with the button already down.
  Mouse(true, 10, 10);
  Frame();
  Mouse(false, 10, 10);
  Mouse(true, 20, 20);  // up then down: a new press, which closes the old one itself
  in = Frame();
  EXPECT_TRUE(in.pointerPressed);
  EXPECT_FALSE(in.pointerReleased);
  EXPECT_TRUE(in.pointerDown);
}

TEST_F(Pointer, AHeldMouseButtonLostWithTheFocusIsARelease) {
  Mouse(true, 10, 10);
  Frame();
  FocusLost();
  const InputState in = Frame();
  EXPECT_TRUE(in.pointerReleased);
  EXPECT_FALSE(in.pointerDown);
  // The focus loss has already reported the release; a second one would look to the game like
  // another click ending.
  Mouse(false, 10, 10);  // the button comes up after the focus is back: nothing more
  EXPECT_FALSE(Frame().pointerReleased);
}

// The window is paused while any of focus, visibility and foreground is missing.
TEST_F(Pointer, TheWindowPausesWithoutFocusVisibilityOrForeground) {
  // Each case pushes its events in order and compares the state after the last one, so a step in
  // between is not checked on its own.
  struct Case {
    const char* what;
    std::vector<std::pair<Uint32, Uint8>> events;  // SDL_WINDOWEVENT with its kind, or an app event
    bool paused;
  } cases[] = {
      {"a window that never lost anything", {}, false},
      {"focus lost", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST}}, true},
      {"focus lost and back",
       {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED}},
       false},
      {"minimised", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED}}, true},
      {"minimised and restored, still without focus",
       {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED}},
       true},
      {"minimised, restored and focused",
       {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED}},
       false},
      {"hidden", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN}}, true},
      {"hidden and shown",
       {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN}},
       false},
      {"the app went to the background", {{SDL_APP_WILLENTERBACKGROUND, 0}}, true},
      {"and came back", {{SDL_APP_DIDENTERBACKGROUND, 0}, {SDL_APP_DIDENTERFOREGROUND, 0}}, false},
  };
  for (const Case& c : cases) {
    // A fresh window per case, so no lost focus or hidden state carries over into the next one.
    frontend::Window w;
    frontend::Window::Options o;
    o.width = 32;
    o.height = 32;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    ASSERT_TRUE(w.Open(o, &error)) << error;
    // SDL's queue is shared by the whole process. The fixture's own window is not polled in this
    // test, so the events pushed below are left for this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (const auto& [type, event] : c.events) {
      if (type == SDL_WINDOWEVENT)
        WindowEvent(event);
      else
        AppEvent(type);
    }
    w.PollEvents();
    EXPECT_EQ(w.Paused(), c.paused) << c.what;
  }
}

TEST_F(Pointer, AnUncoveredWindowAsksOnceForItsPicture) {
  Frame();
  // Clears any request left over from opening the window; its result does not matter. From here
  // on, a request can be traced to the exposed event below.
  window.TakeRedrawRequest();
  EXPECT_FALSE(window.TakeRedrawRequest());
  WindowEvent(SDL_WINDOWEVENT_EXPOSED);
  Frame();
  EXPECT_TRUE(window.TakeRedrawRequest());
  // Taking the request also clears it, so one uncovering leads to one redraw.
  EXPECT_FALSE(window.TakeRedrawRequest());
}

}  // namespace
}  // namespace hw
