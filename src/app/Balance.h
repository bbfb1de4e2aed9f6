#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace hw {

class Autopilot;
class Game;

// `haulwright balance`: the autopilot plays the first N levels from a fresh store for each of
// K seeds, and the figures of every level won go to a CSV and an SVG plot of game time and
// money per level with their spread over the seeds.
//
// One process per seed, as many at a time as there are cores: a Game is a process's own (its
// handles' token list is one per process, main thread only), so seeds cannot share a process's
// threads. Each seed's run is the same as `haulwright --headless --autopilot --levels N --seed S`
// on an empty data folder, without touching any folder.
struct BalanceOptions {
  std::string contentDir;
  int levels = 12;
  int seeds = 8;
  unsigned firstSeed = 1;  // seeds firstSeed .. firstSeed + seeds - 1
  int jobs = 0;            // processes at a time; 0: one per core
  std::string csv = "balance.csv";
  std::string svg = "balance.svg";
  double levelTimeLimit = 600.0;  // seconds of game time a level may take before it fails
};

// One level of one seed's run.
struct LevelRun {
  int level = 0;  // from 1
  std::string scene;
  unsigned seed = 0;
  bool won = false;
  double time = 0.0;    // seconds of game time from the level's scene to its win
  int trips = 0;        // loads carried and unloaded: each time the load falls after it grew
  int cut = 0;          // pieces of wood and stone the truck took from trees and rocks
  int delivered = 0;    // pieces the level's sites took
  int money = 0;        // the player's money when the level was won
  std::string failure;  // why the level was not won
};

// Counts a level's figures frame by frame from what the autopilot reads (its State) and the
// game; call Frame after every frame of the run.
class LevelTally {
 public:
  void Frame(Game& game, const Autopilot& pilot);
  const std::vector<LevelRun>& Runs() const { return runs_; }
  // The level under way, as far as it went (for a run that ends before it is won).
  LevelRun Current() const { return current_; }

 private:
  void Begin(Game& game);
  LevelRun current_;
  std::vector<LevelRun> runs_;
  const void* scene_ = nullptr;
  int won_ = 0;
  double start_ = 0.0;
  bool read_ = false;  // the previous frame's figures below belong to this level
  int carried_ = 0, raw_ = 0, need_ = 0;
  bool growing_ = false;
};

// One seed's run in this process: the levels won, and the level that was not (won false, with
// its failure) when one failed.
std::vector<LevelRun> PlaySeed(const std::string& contentDir, unsigned seed, int levels,
                               double levelTimeLimit, std::string& error);

// the report
std::string BalanceCsv(const std::vector<LevelRun>& runs);
std::string BalanceSvg(const std::vector<LevelRun>& runs);
// One line per level: median game time and money, their range over the seeds.
std::string BalanceSummary(const std::vector<LevelRun>& runs);

// The command: 0 when every seed won every level and both files were written.
int RunBalanceCommand(const BalanceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hw
