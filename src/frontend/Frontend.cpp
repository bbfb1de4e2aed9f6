#include "frontend/Frontend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/AudioDevice.h"
#include "frontend/Renderer.h"
#include "frontend/Window.h"
#include "platform/engine/Game.h"

namespace hw::frontend {

namespace {
constexpr int kPausedWaitMs = 100;  // a paused window sleeps on its events this long at most

// What Init opened. The renderer is declared after the window: it goes first, while the GL
// context lives.
struct Device {
  Window window;
  std::unique_ptr<Renderer> renderer;
  bool vsyncAsked = false;
};
Device* device = nullptr;  // between Init and Shutdown
}  // namespace

bool Init(Game& game, const DeviceOptions& options) {
  Log& log = game.GetLog();
  if (device) {
    log.Line("the window is open already: one device per process");
    return false;
  }
  auto d = std::make_unique<Device>();
  Window::Options wo;
  wo.width = std::max(1, options.width);
  wo.height = std::max(1, options.height);
  wo.offscreen = options.offscreen;
  wo.vsync = options.vsync;
  std::string error;
  if (!d->window.Open(wo, &error)) {
    log.Line(error);
    return false;
  }
  d->renderer = std::make_unique<Renderer>();
  if (!d->renderer->Init(false, &error)) {
    log.Line("renderer: " + error);
    return false;
  }
  // nobody listens to an offscreen run: SDL's silent driver, unless the caller chose one
  if (options.offscreen && !std::getenv("SDL_AUDIODRIVER"))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  game.SetAudio(std::make_unique<AudioDevice>(game.Assets(), log));
  d->vsyncAsked = options.vsync;
  device = d.release();
  return true;
}

void Shutdown() {
  delete device;
  device = nullptr;
}

DeviceState PollEvents() {
  if (!device->window.PollEvents()) return DeviceState::Closed;
  return device->window.Paused() ? DeviceState::Paused : DeviceState::Running;
}

void FillInput(InputState& input) {
  device->window.FillInput(input);
}

void Draw(Game& game) {
  device->renderer->Render(game, device->window.FramebufferSize());
}

void Present() {
  device->window.Swap();
  if (device->vsyncAsked && !device->window.VsyncOn()) SDL_Delay(1);
}

void WaitWhilePaused(Game& game) {
  if (device->window.TakeRedrawRequest()) {
    Draw(game);
    device->window.Swap();
  }
  device->window.WaitEvents(kPausedWaitMs);
}

glm::ivec2 FramebufferSize() {
  return device ? device->window.FramebufferSize() : glm::ivec2(0);
}

}  // namespace hw::frontend
