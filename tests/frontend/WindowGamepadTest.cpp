// The window's gamepads and keys, with a pad that SDL makes up (a virtual game controller): the
// pad is opened when it is plugged in, its left stick and D-pad become the input's stick and its
// south button the tap button, and unplugging it takes them away.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "frontend/Window.h"
#include "platform/services/Input.h"

namespace hw {
namespace {

struct WindowGamepad : ::testing::Test {
  frontend::Window window;
  int device = -1;
  SDL_Joystick* stick = nullptr;  // the test's own handle, to move the made-up pad

  void SetUp() override {
    frontend::Window::Options o;
    o.width = 64;
    o.height = 64;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    ASSERT_TRUE(window.Open(o, &error)) << error;
    // SDL drops a pad's moves while no window has the keyboard's focus, as an offscreen one
    // never has (a window without it is paused anyway)
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (stick) SDL_JoystickClose(stick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
  }

  InputState Read() {
    window.PollEvents();  // the device-added event opens the pad; the pump brings its values
    InputState in;
    window.FillInput(in);
    return in;
  }
  void Axes(Sint16 x, Sint16 y) {
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, y);
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
  }
};

TEST_F(WindowGamepad, TheLeftStickPastItsDeadZoneAndTheDPadAreTheStick) {
  struct Case {
    Sint16 x, y;  // SDL's axes: y points down the pad
    glm::vec2 expected;
  };
  const Case cases[] = {
      {0, 0, {0.0f, 0.0f}},
      {5000, -5000, {0.0f, 0.0f}},          // inside the dead zone
      {20480, 0, {0.5f, 0.0f}},             // 0.625 of the travel: half way past the zone
      {0, -32768, {0.0f, 1.0f}},            // pushed forward: screen up
      {32767, 32767, {0.7071f, -0.7071f}},  // a corner: no longer than full travel
  };
  for (const Case& c : cases) {
    Axes(c.x, c.y);
    const InputState in = Read();
    EXPECT_NEAR(in.stick.x, c.expected.x, 2e-3f) << c.x << ", " << c.y;
    EXPECT_NEAR(in.stick.y, c.expected.y, 2e-3f) << c.x << ", " << c.y;
  }
  Axes(32767, 0);
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(Read().stick, glm::vec2(0.0f, 1.0f)) << "the D-pad over the stick";
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(Read().stick, glm::vec2(-1.0f, 0.0f));
}

TEST_F(WindowGamepad, TheSouthButtonTapsAndAnUnpluggedPadHoldsNothing) {
  EXPECT_FALSE(Read().tapButton);
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(Read().tapButton);
  Button(SDL_CONTROLLER_BUTTON_B, true);
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(Read().tapButton) << "only the south button taps";

  Axes(32767, 0);
  EXPECT_GT(Read().stick.x, 0.9f);
  SDL_JoystickClose(stick);
  stick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  device = -1;
  const InputState gone = Read();
  EXPECT_EQ(gone.stick, glm::vec2(0.0f));
  EXPECT_FALSE(gone.tapButton);
}

}  // namespace
}  // namespace hw
