/*
 * Sets up window, renderer, audio, scene and GIF in turn, then repeats poll, clock, game.Frame and
 * swap. Input and ordinary drawing happen inside game.Frame, through two steps that hold Run's
 * locals by reference. The loop sets the capture and record flags before the frame; the render
 * step acts on them and clears them. How the screenshot and the GIF went is judged after the loop
 * and decides the exit code.
 */
#include "frontend/Frontend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "frontend/AudioDevice.h"
#include "frontend/FrameClock.h"
#include "frontend/FrameStats.h"
#include "frontend/GifWriter.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiRouting.h"

namespace hw::frontend {

namespace {
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr int kGifEvery = 2;        // frames per GIF picture
constexpr int kPausedWaitMs = 100;  // a paused window sleeps on its events this long at most
}  // namespace

int Run(Game& game, const WindowOptions& options) {
  Log& log = game.GetLog();
  Window window;
  Window::Options wo;
  wo.width = std::max(1, options.width);
  wo.height = std::max(1, options.height);
  wo.offscreen = options.offscreen;
  // Only an open-ended run asks to wait for the display; a counted one takes its game time from
  // the fixed step.
  wo.vsync = options.frames < 0;
  std::string error;
  if (!window.Open(wo, &error)) {
    log.Line(error);
    return 1;
  }
  auto renderer = std::make_unique<Renderer>();
  if (!renderer->Init(false, &error)) {
    log.Line("renderer: " + error);
    return 1;
  }
  // nobody listens to an offscreen run: SDL's silent driver, unless the caller chose one
  if (options.offscreen && !std::getenv("SDL_AUDIODRIVER"))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  game.SetAudio(std::make_unique<AudioDevice>(game.Assets(), log));
  const bool alreadyActive = game.ActiveScene() && game.ActiveScene()->Name() == options.scene;
  if (!options.scene.empty() && !alreadyActive && !game.LoadScene(options.scene)) {
    log.Line("no scene named \"" + options.scene + "\"");
    return 1;
  }

  GifWriter gif;
  std::string gifError;
  if (!options.gif.empty()) {
    const glm::ivec2 size = window.FramebufferSize();
    if (!gif.Open(options.gif, size.x, size.y, &gifError)) {
      log.Line(gifError);
      return 1;
    }
  }

  bool capture = false;
  bool captured = false;
  bool record = false;
  int ran = 0, pictures = 0;
  game.inputStep = [&](Game& g) {
    if (options.input) {
      g.Input().screenSize = window.FramebufferSize();
      options.input(g, ran);
    } else {
      window.FillInput(g.Input());
    }
    RouteUiInput(g);
  };
  game.renderStep = [&](Game& g) {
    const glm::ivec2 size = window.FramebufferSize();
    renderer->Render(g, size);
    // Both readbacks come right after drawing and before the loop's Swap, since a swap leaves the
    // back buffer's contents undefined.
    if (capture) {
      captured = WriteScreenshot(options.screenshot, size.x, size.y, &error);
      capture = false;
    }
    if (record) {
      const std::vector<uint8_t> rgba = ReadFramebuffer(size.x, size.y);
      if (gif.AddFrame(rgba.data(), size.x, size.y, g.TimeExact(), &gifError)) ++pictures;
      record = false;
    }
  };

  const double ticks = double(SDL_GetPerformanceFrequency());
  auto now = [ticks] { return double(SDL_GetPerformanceCounter()) / ticks; };
  FrameClock clock(options.frames >= 0 ? kFixedFrame : 0.0f);
  double frameStart = -1.0;  // the real time the frame before started, while running
  bool loadFrame = false;    // that frame applied a scene load
  // Setting frameStart back to -1 makes repeated calls harmless: the first paused pass books the
  // frame before it, later passes add nothing, and so the pause stays out of the statistics.
  auto frameEnded = [&](double at) {
    if (options.frameStats && frameStart >= 0.0)
      options.frameStats->Add(at - frameStart, loadFrame);
    frameStart = -1.0;
  };
  while (options.frames < 0 || ran < options.frames) {
    if (!window.PollEvents()) break;
    const double start = now();
    frameEnded(start);
    if (window.Paused()) {
      clock.Pause();
      if (window.TakeRedrawRequest()) {
        renderer->Render(game, window.FramebufferSize());
        window.Swap();
      }
      window.WaitEvents(kPausedWaitMs);
      continue;
    }
    frameStart = start;
    loadFrame = game.SceneLoadPending();
    const float dt = clock.Next(start);
    capture = !options.screenshot.empty() && options.frames >= 0 && ran + 1 == options.frames;
    // Frames 0, 2, 4 and so on are taken, 30 pictures per second of a fixed-step run; after a
    // failed AddFrame no more are.
    record = gif.IsOpen() && gifError.empty() && ran % kGifEvery == 0;
    // With every picture accepted, frame 1200 is the first to find 600 taken. The count then steps
    // to 601, so this test cannot match again and the limit below keeps recording off.
    if (record && pictures == kGifPictures) {
      log.Line("the GIF " + options.gif + " is full: it holds the first " +
               std::to_string(kGifPictures) + " pictures of the run");
      ++pictures;  // said once
    }
    record = record && pictures < kGifPictures;
    game.Frame(dt);
    window.Swap();
    ++ran;
    if (options.finished && options.finished(game)) break;
    if (options.frames < 0 && !window.VsyncOn()) SDL_Delay(1);
  }
  frameEnded(now());

  int code = 0;
  if (!options.screenshot.empty()) {
    if (options.frames < 0) {
      // an interactive run: the picture of the frame the window closed on
      const glm::ivec2 size = window.FramebufferSize();
      renderer->Render(game, size);
      captured = WriteScreenshot(options.screenshot, size.x, size.y, &error);
    }
    if (!captured) {
      log.Line(error.empty() ? "no frame ran, so no screenshot was written" : error);
      code = 1;
    }
  }
  if (gif.IsOpen()) {
    // After a failed AddFrame the message is already set, so Close is skipped and the writer's
    // destructor closes and removes the unfinished file.
    if (gifError.empty()) gif.Close(&gifError);
    if (!gifError.empty()) {
      log.Line(gifError);
      code = 1;
    }
  }
  // The game outlives this call, and both steps refer to locals of Run that are about to go, so
  // they must not stay installed.
  game.inputStep = nullptr;
  game.renderStep = nullptr;
  renderer.reset();  // while the GL context lives
  return code;
}

}  // namespace hw::frontend
