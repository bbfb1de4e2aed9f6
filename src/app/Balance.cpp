/*
 * Plays the autopilot over a range of seeds and turns the figures of its levels into a CSV, an SVG
 * plot and a text summary. RunBalanceCommand forks a child per seed; the child plays in PlaySeed,
 * where LevelTally watches the frames, and leaves its rows in a temporary file. The parent reaps
 * the children, reads those files with ReadRows, sorts the rows and hands them to the report
 * functions. BalanceCsv writes the row format in both processes and ReadRows parses it, so the two
 * must change together.
 */
#include "app/Balance.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/PlayLoop.h"
#include "core/Values.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBootScene = "boot";
// The columns stand in the order in which BalanceCsv prints and ReadRows scans them; a new column
// has to go into all three.
constexpr const char* kCsvHeader =
    "level,scene,seed,won,game_time_s,trips,pieces_cut,pieces_delivered,money";
}  // namespace

// ---------------------------------------------------------------------------------------------
// the tally

void LevelTally::Begin(Game& game) {
  // A fresh LevelRun drops whatever was counted since the last win, such as figures from the
  // victory screen.
  current_ = LevelRun();
  current_.level = static_cast<int>(runs_.size()) + 1;
  if (Scene* s = game.ActiveScene()) current_.scene = s->Name();
  start_ = game.TimeExact();
  // Otherwise the first frame of the new level would be compared with the last load and need of
  // the old one.
  read_ = false;
  growing_ = false;
}

// Turns the pilot's momentary state into running totals by comparing it with the previous figures.
// A changed scene restarts the run first, then the differences are added, and the win is looked at
// last, so pieces delivered in the winning frame still count for the level.
void LevelTally::Frame(Game& game, const Autopilot& pilot) {
  Scene* scene = game.ActiveScene();
  if (scene != scene_) {
    scene_ = scene;
    Begin(game);
  }
  const plan::State& s = pilot.State();
  if (!s.sites.empty()) {
    int carried = 0;
    for (int k = 0; k < plan::kKinds; ++k) carried += s.truck.carried[k];
    const int raw = s.truck.carried[plan::kWood] + s.truck.carried[plan::kStone];
    // What the unfinished sites still lack. A site that completes drops out of the sum, so
    // whatever it lacked a frame earlier counts as delivered.
    int need = 0;
    for (const plan::Site& site : s.sites) {
      if (site.complete) continue;
      for (int k = 0; k < plan::kKinds; ++k) need += site.need[k];
    }
    if (read_) {
      // A fall of the raw load or a rise of the need leaves the totals alone. With need going 10,
      // 7, 12, 11 the delivered pieces are 3 + 1 = 4.
      if (raw > raw_) current_.cut += raw - raw_;
      if (need < need_) current_.delivered += need_ - need;
      // A trip counts at the first fall after a rise, and the flag then waits for another rise.
      // Loads of 0, 3, 5, 4, 0, 2, 0 give two trips, at the 4 and at the last 0, however many
      // frames the unloading takes.
      if (carried > carried_) growing_ = true;
      if (carried < carried_ && growing_) {
        ++current_.trips;
        growing_ = false;
      }
    }
    carried_ = carried;
    raw_ = raw;
    need_ = need;
    read_ = true;
  }
  // won_ holds the wins already recorded, so a win is stored once although the pilot's counter
  // stays up in later frames.
  if (pilot.LevelsWon() > won_) {
    won_ = pilot.LevelsWon();
    current_.won = true;
    current_.time = game.TimeExact() - start_;
    current_.money = Cash::Value();
    runs_.push_back(current_);
    // the victory screen and the way to the next level belong to no level
    current_ = LevelRun();
    // runs_ has just grown, so this is the next level's number: after two wins it is 3.
    current_.level = static_cast<int>(runs_.size()) + 1;
    // The next frame with sites then sets a new baseline instead of adding a difference.
    read_ = false;
  }
}

// When the content or the boot scene is refused, `error` is filled and the result is empty. A lost
// level leaves `error` untouched and comes back as a run of its own.
std::vector<LevelRun> PlaySeed(const std::string& contentDir, unsigned seed, int levels,
                               double levelTimeLimit, std::string& error) {
  GameOptions options;
  options.contentDir = contentDir;
  // Without a persistent store a run cannot inherit money or progress from an earlier one.
  options.persistent = false;
  options.echoLog = false;
  options.seed = seed;
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  if (!session) {
    error = errors.empty() ? "the content is refused" : errors.front();
    return {};
  }
  if (!session->StartScene(kBootScene, errors)) {
    error = errors.empty() ? "the boot scene is refused" : errors.front();
    return {};
  }
  AutopilotOptions pilotOptions;
  pilotOptions.out = nullptr;
  pilotOptions.levels = levels;
  pilotOptions.levelTimeLimit = levelTimeLimit;
  Autopilot pilot(pilotOptions);
  LevelTally tally;
  LoopOptions o;
  o.frameTime = kFrame;
  o.input = [&pilot](Game& g, int) { pilot.Step(g); };
  // The tally comes ahead of the stop test, so the frame in which the pilot finishes, and with it
  // the last win, is still counted.
  o.finished = [&](Game& g) {
    tally.Frame(g, pilot);
    return session->LastSceneFailure() || pilot.Finished();
  };
  PlayLoop loop(session->GetGame(), o);
  loop.Run();
  std::vector<LevelRun> runs = tally.Runs();
  for (LevelRun& r : runs) r.seed = seed;
  if (pilot.Failed() || session->LastSceneFailure()) {
    // The level under way joins the won ones with its partial figures. The pilot's own reason
    // takes precedence over a scene failure when both are present.
    LevelRun failed = tally.Current();
    failed.seed = seed;
    failed.won = false;
    failed.failure = pilot.Failed() ? pilot.Failure()
                                    : "the scene '" + session->LastSceneFailure()->scene +
                                          "' could not be loaded";
    runs.push_back(failed);
  }
  return runs;
}

// ---------------------------------------------------------------------------------------------
// the report

std::string BalanceCsv(const std::vector<LevelRun>& runs) {
  std::string out = std::string(kCsvHeader) + "\n";
  char line[512];
  for (const LevelRun& r : runs) {
    // The failure text has no column; it reaches the parent through the #failed lines that
    // SeedChild adds.
    std::snprintf(line, sizeof line, "%d,%s,%u,%d,%.2f,%d,%d,%d,%d\n", r.level, r.scene.c_str(),
                  r.seed, r.won ? 1 : 0, r.time, r.trips, r.cut, r.delivered, r.money);
    out += line;
  }
  return out;
}

namespace {

// Summary of one figure over the seeds; count 0 marks a level without a win, and the other fields
// are then 0.
struct Spread {
  double min = 0, q1 = 0, median = 0, q3 = 0, max = 0;
  int count = 0;
};

// Interpolates between the neighbours of position q * (size - 1); `sorted` must be ascending. For
// 8 values and q 0.25 the position is 1.75, which gives a quarter of sorted[1] plus three quarters
// of sorted[2].
double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  const double at = q * static_cast<double>(sorted.size() - 1);
  const size_t i = static_cast<size_t>(at);
  const double f = at - static_cast<double>(i);
  return i + 1 < sorted.size() ? sorted[i] * (1.0 - f) + sorted[i + 1] * f : sorted[i];
}

Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.min = v.front();
  s.max = v.back();
  s.q1 = Quantile(v, 0.25);
  s.median = Quantile(v, 0.5);
  s.q3 = Quantile(v, 0.75);
  s.count = static_cast<int>(v.size());
  return s;
}

struct LevelFigures {
  std::string scene;
  std::vector<double> time, money, trips, cut, delivered;
  std::vector<std::pair<double, double>> points;  // (time, money) per seed
  int failed = 0;
};

std::map<int, LevelFigures> ByLevel(const std::vector<LevelRun>& runs) {
  std::map<int, LevelFigures> levels;
  for (const LevelRun& r : runs) {
    LevelFigures& f = levels[r.level];
    // A run lost before its scene began has no name, so the first run that has one names the
    // level.
    if (f.scene.empty()) f.scene = r.scene;
    // Partial figures of a lost run would distort the spread, so it adds to the losses and nothing
    // else.
    if (!r.won) {
      ++f.failed;
      continue;
    }
    f.time.push_back(r.time);
    f.money.push_back(r.money);
    f.trips.push_back(r.trips);
    f.cut.push_back(r.cut);
    f.delivered.push_back(r.delivered);
  }
  return levels;
}

// A round step for an axis from 0 to `top` with about five ticks.
double Step(double top) {
  // Also keeps 0 away from log10 when there is no figure to plot.
  if (top <= 0.0) return 1.0;
  // The ideal step is rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. For top 130 it is 26
  // and p is 10; 25 is too small, so the step becomes 50 and the axis ends at 150.
  const double raw = top / 5.0;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * p) return m * p;
  return 10.0 * p;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string BalanceSvg(const std::vector<LevelRun>& runs) {
  const std::map<int, LevelFigures> levels = ByLevel(runs);
  std::vector<unsigned> seeds;
  for (const LevelRun& r : runs)
    if (std::find(seeds.begin(), seeds.end(), r.seed) == seeds.end()) seeds.push_back(r.seed);
  // At least one column, so that empty `runs` cause no division by zero.
  const int n = std::max<int>(1, static_cast<int>(levels.size()));
  const double left = 70, right = 20, panelH = 220, gap = 70, top = 78;
  // Columns share 760 units until they would be narrower than 56: 12 levels get 63.3 each, while
  // 20 get 56 and the picture grows to 1210 wide.
  const double column = std::max(56.0, 760.0 / n);
  const double width = left + right + column * n;
  const double height = top + 2 * panelH + gap + 70;
  std::ostringstream svg;
  svg.setf(std::ios::fixed);
  svg.precision(1);
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height
      << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf5\"/>\n";
  svg << "<text x=\"" << left << "\" y=\"24\" font-size=\"15\" font-weight=\"bold\">"
      << "The autopilot over " << seeds.size() << " seed" << (seeds.size() == 1 ? "" : "s")
      << ": each level's game time and the money when it is won</text>\n";
  svg << "<text x=\"" << left
      << "\" y=\"40\" fill=\"#555\">bar: lowest to highest over the "
         "seeds; box: middle half; line: median; dots: each seed</text>\n";

  // What differs between the two plots. `values` is a pointer to member, so the same drawing code
  // picks time or money out of each LevelFigures.
  struct Panel {
    const char* title;
    const char* unit;
    std::vector<double> LevelFigures::*values;
    const char* color;
  };
  const Panel panels[2] = {
      {"game time per level", "s", &LevelFigures::time, "#2a6fd6"},
      {"money when the level is won", "coins", &LevelFigures::money, "#d08a00"}};
  for (int p = 0; p < 2; ++p) {
    const Panel& panel = panels[p];
    const double y0 = top + p * (panelH + gap);
    double maxValue = 0.0;
    for (const auto& [level, f] : levels)
      for (double v : f.*panel.values) maxValue = std::max(maxValue, v);
    const double step = Step(maxValue);
    // Rounds the highest value up to whole steps; the minimum of one step keeps the divisor in y
    // above 0 when there are no values.
    const double axisTop = std::max(step, std::ceil(maxValue / step) * step);
    // SVG's y grows downwards: 0 lands on the panel's bottom edge and axisTop on y0.
    auto y = [&](double v) { return y0 + panelH - v / axisTop * panelH; };
    svg << "<text x=\"" << left << "\" y=\"" << (y0 - 6) << "\" font-weight=\"bold\">"
        << panel.title << " (" << panel.unit << ")</text>\n";
    // The tolerance keeps the top grid line when repeated addition ends a hair above axisTop.
    for (double v = 0.0; v <= axisTop + 1e-9; v += step) {
      svg << "<line x1=\"" << left << "\" x2=\"" << (width - right) << "\" y1=\"" << y(v)
          << "\" y2=\"" << y(v) << "\" stroke=\"#ddd\"/>\n";
      svg << "<text x=\"" << (left - 6) << "\" y=\"" << (y(v) + 4) << "\" text-anchor=\"end\">"
          << static_cast<long>(std::lround(v)) << "</text>\n";
    }
    svg << "<line x1=\"" << left << "\" x2=\"" << left << "\" y1=\"" << y0 << "\" y2=\""
        << (y0 + panelH) << "\" stroke=\"#333\"/>\n";
    svg << "<line x1=\"" << left << "\" x2=\"" << (width - right) << "\" y1=\"" << (y0 + panelH)
        << "\" y2=\"" << (y0 + panelH) << "\" stroke=\"#333\"/>\n";
    int i = 0;
    for (const auto& [level, f] : levels) {
      const double cx = left + column * (i + 0.5);
      const Spread s = SpreadOf(f.*panel.values);
      if (s.count > 0) {
        svg << "<line x1=\"" << cx << "\" x2=\"" << cx << "\" y1=\"" << y(s.min) << "\" y2=\""
            << y(s.max) << "\" stroke=\"" << panel.color << "\" stroke-width=\"2\"/>\n";
        const double bw = std::min(24.0, column * 0.4);
        // The rectangle starts at q3, the upper edge on screen, and is at least 1 high so that
        // equal quartiles still show a box.
        svg << "<rect x=\"" << (cx - bw / 2) << "\" y=\"" << y(s.q3) << "\" width=\"" << bw
            << "\" height=\"" << std::max(1.0, y(s.q1) - y(s.q3)) << "\" fill=\"" << panel.color
            << "\" fill-opacity=\"0.3\" stroke=\"" << panel.color << "\"/>\n";
        svg << "<line x1=\"" << (cx - bw / 2 - 3) << "\" x2=\"" << (cx + bw / 2 + 3) << "\" y1=\""
            << y(s.median) << "\" y2=\"" << y(s.median) << "\" stroke=\"#111\" "
            << "stroke-width=\"2.5\"/>\n";
        for (double v : f.*panel.values)
          svg << "<circle cx=\"" << (cx + bw / 2 + 7) << "\" cy=\"" << y(v)
              << "\" r=\"2.2\" fill=\"" << panel.color << "\" fill-opacity=\"0.7\"/>\n";
        svg << "<text x=\"" << cx << "\" y=\"" << (y(s.max) - 5)
            << "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#333\">"
            << static_cast<long>(std::lround(s.median)) << "</text>\n";
      }
      // Stands outside the block above because losses must show even when no seed won the level.
      if (f.failed > 0)
        svg << "<text x=\"" << cx << "\" y=\"" << (y0 + 14)
            << "\" text-anchor=\"middle\" fill=\"#c00\" font-weight=\"bold\">" << f.failed
            << " lost</text>\n";
      svg << "<text x=\"" << cx << "\" y=\"" << (y0 + panelH + 15) << "\" text-anchor=\"middle\">"
          << level << "</text>\n";
      svg << "<text x=\"" << cx << "\" y=\"" << (y0 + panelH + 28)
          << "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#555\">" << Escape(f.scene)
          << "</text>\n";
      ++i;
    }
  }
  svg << "<text x=\"" << (width / 2) << "\" y=\"" << (height - 12)
      << "\" text-anchor=\"middle\" fill=\"#333\">level (scene)</text>\n";
  svg << "</svg>\n";
  return svg.str();
}

// Wins come from the spread's count: 7 won runs and 1 lost print as 7/8. A level without a win
// prints zeros.
std::string BalanceSummary(const std::vector<LevelRun>& runs) {
  std::string out;
  char line[512];
  for (const auto& [level, f] : ByLevel(runs)) {
    const Spread t = SpreadOf(f.time), m = SpreadOf(f.money), trips = SpreadOf(f.trips),
                 cut = SpreadOf(f.cut), del = SpreadOf(f.delivered);
    std::snprintf(line, sizeof line,
                  "level %2d %-9s won %d/%d  time %6.1f s (%.1f-%.1f)  money %5.0f (%.0f-%.0f)  "
                  "trips %.0f  cut %.0f  delivered %.0f\n",
                  level, f.scene.c_str(), t.count, t.count + f.failed, t.median, t.min, t.max,
                  m.median, m.min, m.max, trips.median, cut.median, del.median);
    out += line;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// the command

namespace {

// Text still in the stream's buffer is written by close, so testing before it would miss an error
// there. A file that could not be opened also ends as false.
bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

// A seed's run in a child process, its CSV rows (no header) in `path`. The exit code is 0 when
// the rows were written, whatever the levels did.
[[noreturn]] void SeedChild(const BalanceOptions& options, unsigned seed, const std::string& path) {
  // the game's own lines stay out of the command's output
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  }
  std::string error;
  std::vector<LevelRun> runs =
      PlaySeed(options.contentDir, seed, options.levels, options.levelTimeLimit, error);
  std::string text;
  // A refused session still counts as a written result: the reason travels through the file and
  // the exit code stays 0.
  if (!error.empty()) {
    text = "#error " + error + "\n";
  } else {
    const std::string csv = BalanceCsv(runs);
    // Drops the header line; the parent writes one header for all seeds.
    text = csv.substr(csv.find('\n') + 1);
    // These lines follow the rows because ReadRows attaches each reason to a row it has already
    // read.
    for (const LevelRun& r : runs)
      if (!r.won) text += "#failed " + std::to_string(r.level) + " " + r.failure + "\n";
  }
  ::_exit(WriteFile(path, text) ? 0 : 3);
}

bool ReadRows(const std::string& path, unsigned seed, std::vector<LevelRun>& runs,
              std::vector<std::string>& problems) {
  std::ifstream file(path);
  if (!file) {
    problems.push_back("seed " + std::to_string(seed) + ": its figures were not written");
    return false;
  }
  std::string line;
  bool ok = true;
  while (std::getline(file, line)) {
    if (line.rfind("#error ", 0) == 0) {
      problems.push_back("seed " + std::to_string(seed) + ": " + line.substr(7));
      ok = false;
      continue;
    }
    if (line.rfind("#failed ", 0) == 0) {
      // '#failed 3 too slow' leaves '3 too slow', where 3 picks the row and 'too slow' becomes its
      // reason. `runs` also holds other seeds' rows, hence the test on the seed.
      const std::string rest = line.substr(8);
      const size_t space = rest.find(' ');
      for (LevelRun& r : runs)
        if (r.seed == seed && !r.won && std::to_string(r.level) == rest.substr(0, space))
          r.failure = rest.substr(space + 1);
      problems.push_back("seed " + std::to_string(seed) + ": level " + rest);
      ok = false;
      continue;
    }
    LevelRun r;
    // The width 255 in the scan leaves room for the closing zero.
    char scene[256] = {};
    int won = 0;
    if (std::sscanf(line.c_str(), "%d,%255[^,],%u,%d,%lf,%d,%d,%d,%d", &r.level, scene, &r.seed,
                    &won, &r.time, &r.trips, &r.cut, &r.delivered, &r.money) != 9)
      continue;
    r.scene = scene;
    r.won = won != 0;
    runs.push_back(r);
  }
  return ok;
}

}  // namespace

int RunBalanceCommand(const BalanceOptions& options, std::ostream& out, std::ostream& err) {
  if (options.levels < 1 || options.seeds < 1) {
    err << "balance: --levels and --seeds must be at least 1\n";
    return 2;
  }
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // No more processes than seeds: 8 seeds on 16 cores give 8 with jobs 0 and 3 with jobs 3.
  // hardware_concurrency may return 0 when it cannot tell, hence the minimum of 1 above.
  const int jobs = std::min(options.seeds, options.jobs > 0 ? options.jobs : cores);
  // A writable array, since mkdtemp fills in the X's in place; `dir` points into it.
  char dirTemplate[] = "/tmp/haulwright-balance-XXXXXX";
  const char* dir = ::mkdtemp(dirTemplate);
  if (!dir) {
    err << "balance: no temporary folder for the seeds' figures: " << std::strerror(errno) << "\n";
    return 1;
  }
  out << "balance: " << options.levels << " level" << (options.levels == 1 ? "" : "s") << " x "
      << options.seeds << " seed" << (options.seeds == 1 ? "" : "s") << ", " << jobs
      << " at a time\n";
  // Fork copies unflushed buffers into the child, so pending text goes out first and cannot appear
  // twice.
  out.flush();
  std::fflush(stdout);
  std::fflush(stderr);

  std::map<pid_t, unsigned> running;
  std::vector<std::string> problems;
  std::vector<LevelRun> runs;
  auto path = [&](unsigned seed) { return std::string(dir) + "/seed" + std::to_string(seed); };
  // Blocks until some child ends, then takes in its file and frees its place in `running`.
  auto reap = [&]() {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid <= 0) return;
    const unsigned seed = running[pid];
    running.erase(pid);
    // WEXITSTATUS has a meaning just for a child that exited by itself, so the signal case is
    // tested first.
    if (WIFSIGNALED(status)) {
      problems.push_back("seed " + std::to_string(seed) + ": the run ended with signal " +
                         std::to_string(WTERMSIG(status)));
    } else if (WEXITSTATUS(status) != 0) {
      problems.push_back("seed " + std::to_string(seed) + ": the run failed (exit code " +
                         std::to_string(WEXITSTATUS(status)) + ")");
    } else {
      ReadRows(path(seed), seed, runs, problems);
    }
    // Removed whatever the outcome, because the rmdir at the end needs an empty folder.
    std::remove(path(seed).c_str());
  };
  for (int i = 0; i < options.seeds; ++i) {
    const unsigned seed = options.firstSeed + static_cast<unsigned>(i);
    while (static_cast<int>(running.size()) >= jobs) reap();
    const pid_t pid = ::fork();
    // A seed whose process cannot be started is reported and skipped; the others still run, and
    // the command ends with 1.
    if (pid < 0) {
      problems.push_back("seed " + std::to_string(seed) + ": no process: " + std::strerror(errno));
      continue;
    }
    // SeedChild does not return, so the child stays out of the parent's bookkeeping below.
    if (pid == 0) SeedChild(options, seed, path(seed));
    running[pid] = seed;
  }
  while (!running.empty()) reap();
  ::rmdir(dir);

  // Children end in any order; sorting by level and then seed makes the row order independent of
  // the number of jobs.
  std::stable_sort(runs.begin(), runs.end(), [](const LevelRun& a, const LevelRun& b) {
    return a.level != b.level ? a.level < b.level : a.seed < b.seed;
  });
  int code = 0;
  // A failed CSV does not hold back the plot or the summary; `code` remembers it.
  if (!WriteFile(options.csv, BalanceCsv(runs))) {
    err << "balance: " << options.csv << ": the CSV could not be written\n";
    code = 1;
  }
  if (!WriteFile(options.svg, BalanceSvg(runs))) {
    err << "balance: " << options.svg << ": the plot could not be written\n";
    code = 1;
  }
  out << BalanceSummary(runs);
  for (const std::string& p : problems) err << "balance: " << p << "\n";
  if (!problems.empty()) code = 1;
  if (code == 0) out << "balance: wrote " << options.csv << " and " << options.svg << "\n";
  return code;
}

}  // namespace hw
