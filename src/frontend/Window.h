#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace hw {
struct InputState;
}

namespace hw::frontend {

// The SDL2 window with its GL context, and the device's input. One primary pointer: the mouse,
// or the first finger down while none is (other fingers are ignored until it lifts; a finger
// lost with the window's focus counts as lifted). Mouse events that SDL makes up from touches
// are dropped. Positions are framebuffer pixels with (0, 0) at the bottom-left.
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
  // Writes this frame's pointer edges, position, keys and screen size into `input` and starts
  // collecting the next frame's edges.
  void FillInput(InputState& input);
  void Swap();

  glm::ivec2 FramebufferSize() const;
  bool VsyncOn() const { return vsync_; }

 private:
  void Handle(const SDL_Event& event);
  void PointerDown(glm::vec2 at);
  void PointerUp(glm::vec2 at);
  glm::vec2 FromWindowPoint(float x, float y) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlStarted_ = false;
  bool vsync_ = false;
  bool quit_ = false;
  // pointer
  bool down_ = false, pressedEdge_ = false, releasedEdge_ = false;
  glm::vec2 position_{0.0f};
  bool fingerActive_ = false;
  int64_t finger_ = 0;
};

}  // namespace hw::frontend
