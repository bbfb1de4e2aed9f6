#pragma once
#include <cstdio>
#include <string>

namespace hw {

class Game;

// Plays the game headless through the same input path a player uses: it only moves the primary
// pointer (InputState) and reads the game state, never changes it. It prints a progress line
// when the level or the number of open sites changes, and every `reportEvery` frames.
//
// It taps the screen once a level is loaded (the start screen's tap). Steering towards the next
// target comes with the driving truck; until then the level waits for its sites.
class Autopilot {
 public:
  explicit Autopilot(std::FILE* out, int reportEvery = 600)
      : out_(out), reportEvery_(reportEvery) {}

  // Install as the game's input step.
  void Step(Game& game);

 private:
  void Report(Game& game, const char* why);

  std::FILE* out_;
  int reportEvery_;
  std::string scene_;
  int framesInScene_ = 0;
  int sitesOpen_ = -1;
  long frames_ = 0;
};

}  // namespace hw
