#pragma once

namespace hw {

class Game;

// Trigger physics: colliders on scene objects, a kinematic body marking what moves, enter /
// stay / exit reports every fixed step, ray and box casts.
class Physics {
 public:
  explicit Physics(Game& game) : game_(game) {}
  // One fixed step: finds overlaps and delivers the reports.
  void Step() {}

 private:
  Game& game_;
};

}  // namespace hw
