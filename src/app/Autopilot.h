#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/AutopilotFinger.h"
#include "app/AutopilotPlanner.h"
#include "app/AutopilotRoute.h"
#include "app/AutopilotSteering.h"
#include "app/AutopilotView.h"

namespace hw {

class Game;

struct AutopilotOptions {
  std::FILE* out = stdout;        // progress lines; null: none
  double reportEvery = 5.0;       // seconds of game time between two progress lines; 0: none
  int levels = 0;                 // levels to win before it finishes; 0: plays on
  double levelTimeLimit = 600.0;  // seconds of game time a level may take before it fails
};

// Plays the game through the pointer alone, as a player does: it taps the start screen, drags
// the joystick towards where it wants the truck, lifts the finger to stop, taps the upgrade
// panel's buttons and the victory screen's next-level button. It reads the scene to decide
// (AutopilotView) and never changes the game state itself.
//
// Layers, each frame:
//   flow      the start screen's tap; the win (counted, reported); the victory screen's tap
//   planner   what to do in the level (AutopilotPlanner)
//   steering  how to drag to get the truck there (AutopilotSteering over AutopilotRoute), the
//             finger's presses and moves (AutopilotFinger)
//
// Install Step as the game's input step, before the interface routing (RouteUiInput) of the
// frame; it only writes the input state. A level it cannot win within levelTimeLimit seconds of
// game time ends the run as failed, with the level, the scene and what it was waiting for; so
// does a level that does not come (no level scene) or a next level that does not follow a win
// within that time.
class Autopilot {
 public:
  explicit Autopilot(const AutopilotOptions& options = AutopilotOptions()) : options_(options) {}

  void Step(Game& game);

  // the run
  bool Finished() const { return finished_; }  // the levels asked for are won, or one failed
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  int LevelsWon() const { return won_; }
  long Frames() const { return frames_; }

  // inspection
  const plan::State& State() const { return state_; }
  const plan::Goal& Goal() const { return planner_.Current(); }
  // What it waits for, in words ("cutting trees", "unloading at a site Cabin").
  std::string Waiting() const;

 private:
  void StartLevel(Game& game);
  void Play(Game& game);
  // Drives into `zone` and stands there, the finger up. A place keeps the truck while any of
  // its colliders is inside, so standing needs no more than that.
  void Stand(Game& game, const plan::Zone& zone);
  // Where to drive for a stand in `zone`: straight in from its front, so that the trailers
  // behind the truck keep out of the places beside it (a point in front of it first).
  glm::vec2 StandApproach(const plan::Zone& zone);
  void Drive(Game& game, glm::vec2 point);
  void Report(Game& game, const char* what);
  void Fail(Game& game);

  AutopilotOptions options_;
  AutopilotFinger finger_;
  AutopilotView view_;
  AutopilotPlanner planner_;
  AutopilotSteering steering_;
  AutopilotRoute route_;
  plan::State state_;

  bool finished_ = false;
  std::string failure_;
  int won_ = 0;
  long frames_ = 0;
  // the level being played
  bool inLevel_ = false;
  bool levelWon_ = false;
  int level_ = 0;
  std::string scene_;
  double levelStart_ = 0.0;
  double stageStart_ = 0.0;  // the level's start, its win, or the end of the last level
  int64_t levelStartFrame_ = 0;
  double nextReport_ = 0.0;
  const char* flow_ = "the level to load";  // what the flow waits for outside play
  glm::vec2 approachFor_{1e9f};             // the stand being approached
  bool approached_ = false;                 // its front reached: straight in
};

}  // namespace hw
