#pragma once
#include <functional>
#include <string>

namespace hw {
class Game;
}

namespace hw::frontend {

class FrameStats;

struct WindowOptions {
  int width = 720, height = 1280;
  bool offscreen = false;
  int frames = -1;
  std::string screenshot;
  std::string gif;  // an animated GIF of the run (GifWriter): every 2nd frame, kGifPictures at most
  FrameStats* frameStats = nullptr;  // when set, hears the real time of every frame
  std::string scene;
  // Scripted input in place of the device's pointer and keys: called at every frame's input
  // step with the frame's index from 0; it keeps the pointer and key state from frame to frame
  // (the screen size is the window's).
  std::function<void(Game&, int frame)> input;
  // Asked after every frame; true ends the run there (an autopilot that has played its part).
  std::function<bool(Game&)> finished;
};

constexpr int kGifPictures = 600;  // 20 s of a 60 fps run

// Opens the window (offscreen: SDL's offscreen video driver, no display needed), installs the
// game's input and render steps and the real audio, loads `options.scene` when set (unless it
// is the active scene already), and runs
// frames until the window closes or `frames` frames ran. With frames >= 0 every frame lasts
// exactly 1/60 s of game time (repeatable screenshots); otherwise the real clock paces the game,
// with vsync, and a long frame counts as at most 0.1 s (FrameClock).
//
// While the window is paused (no focus, minimised, in the background: Window::Paused) no frame
// runs and game time stands still; the picture is drawn again when the system asks for it, and
// the first frame after the pause is an ordinary one.
//
// After the last frame it writes `options.screenshot` (PNG) and finishes `options.gif` when
// set. Returns the process exit code: 0, or 1 with a message on the game's log when the
// window, the renderer, the scene, the screenshot or the GIF failed.
//
// The browser build (frontend/web) has its own Run behind this seam: the canvas fills the page
// at its device pixel ratio (the size, offscreen, frames, screenshot, gif and input options do
// not apply), and the browser's frame loop runs the frames with the real clock, at most 0.1 s a
// frame, paused while the page is hidden. It returns 0 as soon as that loop is installed, so
// `game` must live as long as the page; 1 with a message when there is no WebGL2 or the scene
// failed.
int Run(Game& game, const WindowOptions& options);

}  // namespace hw::frontend
