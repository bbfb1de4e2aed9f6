#pragma once
#include <glm/glm.hpp>

namespace hw {
class Game;
struct InputState;
}  // namespace hw

namespace hw::frontend {

// The device the game runs on: the window (SDL2 and OpenGL 3.3 core) or, in the browser build
// (frontend/web), the page's canvas (WebGL2). One device per process, opened by Init and closed
// by Shutdown. The frame loop is the app's (app/PlayLoop); one pass of it goes
//
//   PollEvents     the device's events: pointer, keys, focus, size
//   Game::Frame    its input step (step 5) reads FillInput, its render step (step 9) calls Draw
//   Present        the drawn picture on the screen
//
// and while PollEvents answers Paused no game frame runs: WaitWhilePaused stands in for it.

struct DeviceOptions {
  int width = 720, height = 1280;  // window points (the page's canvas fills the page instead)
  bool offscreen = false;          // SDL's offscreen video driver: no display needed (desktop)
  bool vsync = true;               // desktop; the browser paces its frames itself
};

enum class DeviceState { Running, Paused, Closed };

// setup
// Opens the window and its GL context (the page: a WebGL2 context on its canvas, at the
// device pixel ratio), the renderer and the real audio output, which goes to the game
// (Game::SetAudio) and stays with it. An offscreen window gets SDL's silent audio driver unless
// SDL_AUDIODRIVER says otherwise. False with a message on the game's log.
bool Init(Game& game, const DeviceOptions& options);
// Closes the renderer, then the window. The page's device lives as long as the page: there it
// does nothing.
void Shutdown();

// frame
// Pumps the device's events. Paused while the window has no focus, is minimised or hidden, or
// the app is in the background (the page: hidden, or its WebGL context lost); the page also
// answers Paused once when a pause ends, since the browser may run no frame during one, so
// the frame after a pause always starts afresh, and under a frame cap (web/WebDevice.h,
// SetFrameCap) for a frame callback that comes before the next frame is due. Closed once the
// window was asked to close.
DeviceState PollEvents();
// The device's input for the input step: this frame's pointer edges (the primary pointer: the
// mouse, or the first finger down while none is), position and screen size, in framebuffer
// pixels from the bottom-left; the driving keys (W A S D, the arrow keys), a gamepad's stick
// and the tap button (Space, Enter, a gamepad's south button), which the app turns into the
// pointer (app/DrivingControls).
void FillInput(InputState& input);
// Draws the game's active scene into the back buffer (the render step).
void Draw(Game& game);
// Shows the drawn picture. Without the vsync that was asked for, it also sleeps 1 ms, so that
// a loop paced by the real clock does not spin.
void Present();
// In place of a frame while Paused: draws the scene again when the system asks for it, then
// sleeps on the device's events for at most 100 ms (the page returns at once).
void WaitWhilePaused(Game& game);

// queries
glm::ivec2 FramebufferSize();  // {0, 0} while no device is open

// A gamepad stick's axes (x right, y up, each -1..1) as the game's stick: zero inside the dead
// zone, then growing from 0 at its edge to 1 at full travel, in the direction pushed.
constexpr float kStickDeadZone = 0.25f;
inline glm::vec2 ShapeStick(glm::vec2 axes) {
  const float length = glm::length(axes);
  if (!(length > kStickDeadZone)) return glm::vec2(0.0f);
  return axes / length * ((glm::min(length, 1.0f) - kStickDeadZone) / (1.0f - kStickDeadZone));
}

}  // namespace hw::frontend
