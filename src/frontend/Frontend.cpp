#include "frontend/Frontend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "frontend/AudioDevice.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiRouting.h"

namespace hw::frontend {

namespace {
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;
}  // namespace

int Run(Game& game, const WindowOptions& options) {
  Log& log = game.GetLog();
  Window window;
  Window::Options wo;
  wo.width = std::max(1, options.width);
  wo.height = std::max(1, options.height);
  wo.offscreen = options.offscreen;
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

  bool capture = false;
  bool captured = false;
  int ran = 0;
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
    if (capture) {
      captured = WriteScreenshot(options.screenshot, size.x, size.y, &error);
      capture = false;
    }
  };

  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks = double(SDL_GetPerformanceFrequency());
  while (options.frames < 0 || ran < options.frames) {
    if (!window.PollEvents()) break;
    float dt = kFixedFrame;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (options.frames < 0) dt = std::min(float(double(now - last) / ticks), kLongestFrame);
    last = now;
    capture = !options.screenshot.empty() && options.frames >= 0 && ran + 1 == options.frames;
    game.Frame(dt);
    window.Swap();
    ++ran;
    if (options.frames < 0 && !window.VsyncOn()) SDL_Delay(1);
  }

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
  game.inputStep = nullptr;
  game.renderStep = nullptr;
  renderer.reset();  // while the GL context lives
  return code;
}

}  // namespace hw::frontend
