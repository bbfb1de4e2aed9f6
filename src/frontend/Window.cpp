/*
 * Turns SDL events and polled device state into one input snapshot per frame, and owns the window
 * and its GL context. PollEvents drains the event queue through Handle, which updates the pointer,
 * pause and gamepad members. FillInput then copies those out, polls the keyboard and open pads,
 * and clears the press and release edges, so it belongs after PollEvents and once per frame. Open
 * acquires the SDL resources step by step, and Close gives back whichever of them exist, which is
 * why Open can call it halfway through.
 */
#include "frontend/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/Frontend.h"
#include "platform/services/Input.h"

namespace hw::frontend {

Window::~Window() {
  Close();
}

bool Window::Open(const Options& o, std::string* error) {
  // The hints come before SDL_InitSubSystem because the video driver and DPI mode are chosen
  // during that call; set later, they would not affect this window.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches do not also move the mouse
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // nor the mouse make touches
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
  if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // gamepads are welcome, not needed: the pads present arrive as device-added events
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // SDL reads the GL attributes when it creates the window and context, so they all have to be set
  // before SDL_CreateWindow.
  if (o.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  const Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.offscreen ? 0 : SDL_WINDOW_RESIZABLE);
  window_ = SDL_CreateWindow("Haulwright", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, flags);
  if (!window_) {
    if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error)
      *error = std::string("cannot create an OpenGL ") + (o.gles ? "ES 3.0" : "3.3 core") +
               " context: " + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // vsync_ records what the driver accepted, not what was asked for, so VsyncOn can be false even
  // with o.vsync set. The explicit 0 below is needed because a driver may start with syncing on.
  vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  return true;
}

// Releases in reverse order of creation: pads before their subsystem, the context before its
// window, the window before SDL video. Each handle or flag is reset afterwards, so a second call,
// such as the destructor's after a failed Open, does nothing.
void Window::Close() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsStarted_ = false;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlStarted_ = false;
}

// The size is in pixels, which on a high-DPI display exceeds the size in window points; without a
// window it is (0, 0).
glm::ivec2 Window::FramebufferSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// Scales window points to pixels and flips y. With a 720 x 1280 window and a 1440 x 2560
// framebuffer, the point (100, 200) becomes (200, 2560 - 400) = (200, 2160).
glm::vec2 Window::FromWindowPoint(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const glm::ivec2 fb = FramebufferSize();
  const float sx = ww > 0 ? float(fb.x) / float(ww) : 1.0f,
              sy = wh > 0 ? float(fb.y) / float(wh) : 1.0f;
  return {x * sx, float(fb.y) - y * sy};
}

void Window::PointerDown(glm::vec2 at) {
  position_ = at;
  if (down_) return;
  down_ = true;
  pressedEdge_ = true;
  // up then down within one frame: report the new press alone; the interface closes the old
  // one when the press arrives (RouteUiInput)
  releasedEdge_ = false;
}

// The press edge is left alone, so a tap that starts and ends within one frame reports both edges
// with pointerDown false. A release with nothing held makes no edge, which lets ReleasePointer run
// at any time.
void Window::PointerUp(glm::vec2 at) {
  position_ = at;
  if (!down_) return;
  down_ = false;
  releasedEdge_ = true;
}

void Window::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // Device indices shift as pads come and go, while an instance ID stays with its pad, so
  // duplicates are recognised by ID. Without this test a pad announced twice would be listed
  // twice.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;  // open already
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

void Window::CloseController(int32_t instance) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != instance) continue;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
    // Erasing invalidates the iterator, so the loop has to end here.
    return;
  }
}

glm::vec2 Window::Stick() const {
  glm::vec2 best(0.0f);
  for (SDL_GameController* pad : pads_) {
    auto button = [pad](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) ? 1.0f : 0.0f;
    };
    glm::vec2 v(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                button(SDL_CONTROLLER_BUTTON_DPAD_UP) - button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    // A pressed D-pad overrides the same pad's stick. Opposite buttons cancel to zero and fall
    // back to the stick; a diagonal (1, 1) is normalised to about (0.71, 0.71), no longer than a
    // straight push.
    if (v == glm::vec2(0.0f)) {
      // SDL's y axis points down the pad; the game's screen y points up
      v = ShapeStick({SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                      -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f});
    } else {
      v = glm::normalize(v);
    }
    // Strictly greater, so on a tie the pad opened earlier wins.
    if (glm::length(v) > glm::length(best)) best = v;
  }
  return best;
}

bool Window::PadTap() const {
  for (SDL_GameController* pad : pads_)
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A)) return true;
  return false;
}

void Window::Handle(const SDL_Event& e) {
  const glm::vec2 fb(FramebufferSize());
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // While a finger holds the pointer, real mouse events are ignored too; otherwise a click
      // could end or move the touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
          fingerActive_)
        break;
      PointerDown(FromWindowPoint(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
          fingerActive_)
        break;
      PointerUp(FromWindowPoint(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) break;
      position_ = FromWindowPoint(float(e.motion.x), float(e.motion.y));
      break;
    case SDL_FINGERDOWN:
      if (fingerActive_ || down_) break;  // a second finger, or the mouse is already pressed
      fingerActive_ = true;
      finger_ = e.tfinger.fingerId;
      // Finger coordinates run from 0 to 1 with y downwards. In a 720 x 1280 framebuffer, (0.25,
      // 0.1) becomes (180, 1152).
      PointerDown({e.tfinger.x * fb.x, (1.0f - e.tfinger.y) * fb.y});
      break;
    case SDL_FINGERMOTION:
      if (fingerActive_ && e.tfinger.fingerId == finger_)
        position_ = {e.tfinger.x * fb.x, (1.0f - e.tfinger.y) * fb.y};
      break;
    case SDL_FINGERUP:
      // After ReleasePointer has dropped the finger, its real lift arrives with fingerActive_
      // false and is ignored, so the release is not reported twice.
      if (!fingerActive_ || e.tfinger.fingerId != finger_) break;
      fingerActive_ = false;
      PointerUp({e.tfinger.x * fb.x, (1.0f - e.tfinger.y) * fb.y});
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index; for a removed one it is an instance ID. The
      // two handlers therefore take different kinds of number.
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(e.cdevice.which);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      ReleasePointer();  // a touch the system took away is a release
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focusLost_ = true;
          ReleasePointer();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focusLost_ = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          ReleasePointer();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          redraw_ = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// Forgetting the finger makes its later motion and lift events count for nothing; the release edge
// appears only if the pointer was down.
void Window::ReleasePointer() {
  fingerActive_ = false;
  PointerUp(position_);
}

bool Window::TakeRedrawRequest() {
  const bool r = redraw_;
  redraw_ = false;
  return r;
}

// With a null event SDL leaves the arriving event in the queue, so the next PollEvents still
// handles it.
void Window::WaitEvents(int milliseconds) {
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

// The queue is emptied even after a quit event, and quit_ is never reset, so every later call
// returns false as well.
bool Window::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  return !quit_;
}

void Window::FillInput(InputState& input) {
  input.pointerPressed = pressedEdge_;
  input.pointerReleased = releasedEdge_;
  input.pointerDown = down_;
  input.pointerPosition = position_;
  input.screenSize = FramebufferSize();
  // SDL owns this array and refreshes it while pumping events, so the keys are as recent as the
  // last PollEvents or WaitEvents.
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  input.keys[int(Key::W)] = keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP];
  input.keys[int(Key::A)] = keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT];
  input.keys[int(Key::S)] = keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN];
  input.keys[int(Key::D)] = keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT];
  input.stick = Stick();
  input.tapButton = keys[SDL_SCANCODE_SPACE] || keys[SDL_SCANCODE_RETURN] ||
                    keys[SDL_SCANCODE_KP_ENTER] || PadTap();
  // Edges last for one snapshot: a second call in the same frame would report no press or release,
  // though pointerDown would still hold.
  pressedEdge_ = releasedEdge_ = false;
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace hw::frontend
