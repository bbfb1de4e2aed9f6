#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "platform/engine/Ref.h"

namespace hw {

class Game;
class GameObject;
class RectTransform;

struct GuidedOptions {
  std::FILE* out = nullptr;       // progress lines of the autopilot under it; null: none
  int levels = 0;                 // levels to win before it finishes; 0: plays on
  double levelTimeLimit = 600.0;  // seconds of game time a level may take before it fails
  // Seconds of game time the arrow may stand still, on the same point, while nothing the truck
  // carries changes, before the run fails: a player left waiting for the arrow to move.
  double arrowPatience = 60.0;
};

// A new player who does what the tutorials show, through the pointer alone: while a tutorial's
// 3D arrow shows it drags the truck towards the point under the arrow (around obstacles, as
// AutopilotSteering finds the way) and stands there; where the arrow marks a field it cuts the
// field's standing trees or rocks nearest the arrow; while the screen arrow shows it taps where
// the arrow points. With neither arrow showing (the tutorials done, or between two of them),
// and for the start and victory screens, it plays as the Autopilot under it does.
//
// It fails, as the autopilot does, when a level is not won within levelTimeLimit, and also when
// an arrow stands still on one point for more than arrowPatience seconds of game time while
// nothing on the truck changes (cuts, deliveries and pieces arriving count as change).
//
// Install Step as the game's input step, before the interface routing; it only writes the
// input state.
class GuidedPlayer {
 public:
  explicit GuidedPlayer(const GuidedOptions& options = GuidedOptions());

  void Step(Game& game);

  // the run
  bool Finished() const { return finished_ || autopilot_.Finished(); }
  bool Failed() const { return !failure_.empty() || autopilot_.Failed(); }
  std::string Failure() const { return failure_.empty() ? autopilot_.Failure() : failure_; }
  int LevelsWon() const { return autopilot_.LevelsWon(); }

  // inspection
  double LongestArrowWait() const { return longestWait_; }  // seconds, over the run
  long GuidedFrames() const { return guidedFrames_; }       // frames the arrows steered
  const std::string& Doing() const { return doing_; }

 private:
  struct Guide {
    enum class Kind { None, Point, Tap } kind = Kind::None;
    glm::vec3 point{0.0f};   // Point: the arrow's world position
    glm::vec2 screen{0.0f};  // Tap: where the screen arrow points
  };

  void Attach(Game& game);
  bool InPlay() const;
  Guide Look() const;
  void Follow(Game& game, const Guide& guide);
  void DriveTo(Game& game, glm::vec2 point);
  // the finger, from the pointer's state as the last frame left it
  void Drag(InputState& input, glm::vec2 direction);
  void Lift(InputState& input);
  void Tap(InputState& input, glm::vec2 screen);
  void Watch(Game& game, const Guide& guide);
  int FieldAt(glm::vec3 arrow) const;  // the field whose arrow point it is, or -1

  GuidedOptions options_;
  Autopilot autopilot_;
  AutopilotView view_;
  AutopilotRoute route_;
  AutopilotSteering steering_;
  plan::State state_;
  bool attached_ = false;
  bool autoDown_ = false;  // the finger down, as the autopilot's last frame left it
  bool tapping_ = false;   // our finger is down on a tap's point
  glm::vec2 pressedAt_{0.0f};
  bool finished_ = false;
  std::string failure_;
  std::string doing_ = "starting";
  // the arrows of the level's tutorials
  std::vector<Ref<GameObject>> arrows_;
  std::vector<Ref<RectTransform>> screenArrows_;
  Ref<GameObject> startContent_;
  // following
  glm::vec2 goal_{1e9f};
  double arrivedAt_ = -1.0;  // when the truck stood at the arrow; -1: not there
  int cutSource_ = -1;       // a source of the arrow's field it drives into
  double cutSince_ = 0.0;
  // the watch over the arrow
  bool watching_ = false;
  glm::vec3 watchedPoint_{0.0f};
  glm::vec2 watchedScreen_{0.0f};
  int watchedLoad_[plan::kKinds] = {};
  double stillSince_ = 0.0;
  double longestWait_ = 0.0;
  long guidedFrames_ = 0;
};

}  // namespace hw
