#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace hw {
struct InputState;
}

namespace hw::frontend {

// The SDL2 window with its GL context, and the device's input. One primary pointer: the mouse,
// or the first finger down while none is (other fingers are ignored until it lifts; a finger
// lost with the window's focus counts as lifted). Mouse events that SDL makes up from touches
// are dropped. Positions are framebuffer pixels with (0, 0) at the bottom-left.
//
// The window is paused while it has lost the keyboard focus, is minimised or hidden, or the
// app is in the background (phones); losing the focus releases the pointer, so a drag never
// carries on by itself after the pause.
//
// Keys and gamepads (SDL's game controllers, opened as they are plugged in): W A S D and the
// arrow keys are the four driving keys; the left stick (past its dead zone, ShapeStick) or the
// D-pad of any pad is the stick, the one pushed furthest; Space, Enter and any pad's south
// button are the tap button.
class Window {
 public:
  struct Options {
    int width = 720, height = 1280;  // window points
    bool offscreen = false;          // SDL's offscreen video driver (EGL, no display needed)
    bool vsync = true;
    bool gles = false;  // an OpenGL ES 3.0 context instead of GL 3.3 core
  };

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // setup: false with a message when no window or context can be made
  bool Open(const Options& options, std::string* error);
  void Close();

  // frame: pumps the events; false once the window was asked to close
  bool PollEvents();
  // Sleeps until an event arrives or `milliseconds` pass (a paused loop waits here).
  void WaitEvents(int milliseconds);
  // Writes this frame's pointer edges, position, keys, stick, tap button and screen size into
  // `input` and starts collecting the next frame's edges.
  void FillInput(InputState& input);
  void Swap();

  glm::ivec2 FramebufferSize() const;
  bool VsyncOn() const { return vsync_; }

  // pause: no focus, minimised, hidden or in the background
  bool Paused() const { return focusLost_ || minimised_ || background_; }
  // True once after the system asked for the picture to be drawn again (the window was
  // uncovered or resized while paused).
  bool TakeRedrawRequest();

 private:
  void Handle(const SDL_Event& event);
  void PointerDown(glm::vec2 at);
  void PointerUp(glm::vec2 at);
  void ReleasePointer();  // the system took the pointer away: a release where it is
  glm::vec2 FromWindowPoint(float x, float y) const;
  void OpenController(int deviceIndex);
  void CloseController(int32_t instance);
  glm::vec2 Stick() const;  // of the pads, the one pushed furthest
  bool PadTap() const;      // any pad's south button is down

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlStarted_ = false;
  bool padsStarted_ = false;
  std::vector<_SDL_GameController*> pads_;
  bool vsync_ = false;
  bool quit_ = false;
  // pause
  bool focusLost_ = false, minimised_ = false, background_ = false, redraw_ = false;
  // pointer
  bool down_ = false, pressedEdge_ = false, releasedEdge_ = false;
  glm::vec2 position_{0.0f};
  bool fingerActive_ = false;
  int64_t finger_ = 0;
};

}  // namespace hw::frontend
