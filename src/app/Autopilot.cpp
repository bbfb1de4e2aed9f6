#include "app/Autopilot.h"

#include "core/LevelNumber.h"
#include "flow/GameManager.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {

namespace {
constexpr int kTapFrame = 30;  // half a second after a level appears
}  // namespace

void Autopilot::Step(Game& game) {
  InputState& input = game.Input();
  input.pointerPressed = false;
  input.pointerReleased = false;
  ++frames_;

  Scene* scene = game.ActiveScene();
  std::string name = scene ? scene->Name() : std::string();
  if (name != scene_) {
    scene_ = name;
    framesInScene_ = 0;
    sitesOpen_ = -1;
  }
  ++framesInScene_;

  // The start tap: down one frame, up the next, in the middle of the screen.
  glm::vec2 centre = glm::vec2(input.screenSize) * 0.5f;
  if (framesInScene_ == kTapFrame) {
    input.pointerPosition = centre;
    input.pointerDown = true;
    input.pointerPressed = true;
  } else if (framesInScene_ == kTapFrame + 1) {
    input.pointerDown = false;
    input.pointerReleased = true;
  }

  GameManager* manager = GameManager::Instance();
  int open = manager ? manager->RemainedBuildings() : -1;
  if (open != sitesOpen_) {
    sitesOpen_ = open;
    Report(game, open == 0 ? "won" : "level");
  } else if (reportEvery_ > 0 && frames_ % reportEvery_ == 0) {
    Report(game, "playing");
  }
}

void Autopilot::Report(Game& game, const char* why) {
  if (!out_) return;
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    std::fprintf(out_, "autopilot: %-7s frame %ld  time %.1f s  scene %s\n", why, frames_,
                 game.TimeExact(), scene_.c_str());
  } else {
    std::fprintf(out_,
                 "autopilot: %-7s frame %ld  time %.1f s  level %d (%s)  sites open %d of %zu\n",
                 why, frames_, game.TimeExact(), LevelNumber::Value(), scene_.c_str(),
                 manager->RemainedBuildings(), manager->Buildings().size());
  }
  std::fflush(out_);
}

}  // namespace hw
