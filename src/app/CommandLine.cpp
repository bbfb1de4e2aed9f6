/*
 * Parses the command line with CLI11 and carries out the command it names, or a play session when
 * it names none. RunCommandLine wraps RunCommand so that lost standard output turns into a
 * failure. ChooseContent settles the content folder, and Open makes the GameSession for play and
 * `run`. A play session without --watch goes to RunWindow or RunHeadless, which start the first
 * scene, set the hooks of a PlayLoop and write through one PlayRecords, whose Open, Begin, Frame
 * and Finish come in that order. Wrong arguments caught by the checks here give exit code 2,
 * failures 1.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Balance.h"
#include "app/ContentFolder.h"
#include "app/ContentWatch.h"
#include "app/DrivingControls.h"
#include "app/GameSession.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/LevelChecks.h"
#include "app/MapCommand.h"
#include "app/PlayLoop.h"
#include "app/PrefsCommand.h"
#include "app/ScenarioRunner.h"
#include "app/StateDump.h"
#include "core/Values.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Scene.h"

#if HW_HAS_FRONTEND  // the window; a build without the front end plays headless only
#include "frontend/FrameStats.h"
#include "frontend/Frontend.h"
#endif

namespace hw {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr const char* kBootScene = "boot";

// Expects exactly three conversions: '720x1280' gives them, '720' gives one, and '720x1280p' gives
// four because `rest` catches the trailing letter. Both sides must lie within 16 to 16384. `out`
// is written on success alone, so the caller's default survives a refusal.
bool ParseSize(const std::string& text, glm::ivec2& out) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
    return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  out = {w, h};
  return true;
}

// Shared by prefs, run and play, which each put their own name in front.
constexpr const char* kEmptyDataDir =
    "--data-dir needs a directory; an empty path is refused (leave the option out to use the "
    "player's data directory)";

void PrintAll(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) std::cerr << l << "\n";
}

// Returns null once the reasons are on stderr, so callers just end with 1.
std::unique_ptr<GameSession> Open(const GameOptions& options) {
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  if (!session) {
    PrintAll(errors);
    std::cerr << "haulwright: the content in " << options.contentDir
              << " is refused; `haulwright check` lists every problem\n";
  }
  return session;
}

// The content folder a command uses: the one --content names, else the one beside the
// executable (ContentFolder). False, with why on stderr, when it is not a folder.
bool ChooseContent(const char* command, const CLI::Option* option, const std::string& found,
                   const char* argv0, std::string& dir) {
  // `dir` is the variable bound to --content, so when the option was given the parser has already
  // filled it. Without the option it takes the folder found beside the executable, or the places
  // that were tried are listed.
  if (option->count() == 0) {
    if (!found.empty()) {
      dir = found;
      return true;
    }
    std::cerr << command << ": the game's content is not where it belongs beside the executable";
    for (const std::string& place : ContentFolder::Candidates(argv0))
      std::cerr << " (" << place << ")";
    std::cerr << "; install the game again, or name the content folder with --content DIR\n";
    return false;
  }
  // An empty text from Problem means the folder is usable; anything else is the reason to print.
  const std::string problem = ContentFolder::Problem(dir);
  if (problem.empty()) return true;
  std::cerr << command << ": --content " << problem << "\n";
  return false;
}

// The first scene of a play session: --scene, else the boot scene, else (no content) an empty
// scene. False when a scene was asked for and refused.
bool StartFirstScene(GameSession& session, const std::string& requested) {
  std::vector<std::string> errors;
  // A scene asked for by name does not fall back to the boot scene: playing something else would
  // hide a typing mistake.
  if (!requested.empty()) {
    if (session.StartScene(requested, errors)) return true;
    PrintAll(errors);
    return false;
  }
  // A boot scene that exists but is refused is an error; just its absence leads to the empty scene
  // below.
  if (session.HasScene(kBootScene)) {
    if (session.StartScene(kBootScene, errors)) return true;
    PrintAll(errors);
    return false;
  }
  session.GetGame().GetLog().Line(std::string("no '") + kBootScene + "' scene in " +
                                  session.Content().ContentDir() +
                                  "/scenes; running an empty scene");
  session.GetGame().NewScene("empty");
  return true;
}

// What a play session writes besides the game's own files: the input it saw (--record) and
// the state it ended in (--dump, as `run` writes it).
struct PlayRecords {
  // Null when nothing is recorded; the methods below test it, so callers can call them without
  // asking.
  std::unique_ptr<InputRecorder> recorder;
  std::string dump;

  // Opens the recording's file; false with the reason on stderr.
  bool Open(const std::string& recordPath) {
    // No path means no recording was asked for, which counts as success.
    if (recordPath.empty()) return true;
    recorder = std::make_unique<InputRecorder>();
    std::string error;
    if (recorder->Open(recordPath, &error)) return true;
    std::cerr << "haulwright: --record " << error << "\n";
    return false;
  }
  // Once the first scene is up and the screen's size known.
  void Begin(const GameSession& session, const std::string& scene, glm::ivec2 screen) {
    if (!recorder) return;
    InputRecorder::Session s;
    // Names the scene StartFirstScene chose for an empty request, so that a replay starts in the
    // same place.
    s.scene = scene.empty() ? kBootScene : scene;
    s.seed = session.Options().seed;
    s.screen = screen;
    s.version = HW_VERSION;
    recorder->Begin(s);
  }
  void Frame(int frame, const InputState& input) {
    if (recorder) recorder->Frame(frame, input);
  }
  // After the last frame: the closing line of the recording and the dump; `code` becomes 1,
  // with the reason on stderr, when either cannot be written.
  int Finish(GameSession& session, int frames, int code) {
    // The recording and the dump are tried independently: a recording that fails to close does not
    // cost the dump. A code that comes in as a failure is not turned back to 0.
    std::string error;
    if (recorder && !recorder->End(frames, &error)) {
      std::cerr << "haulwright: " << error << "\n";
      code = 1;
    }
    if (!dump.empty()) {
      Game& game = session.GetGame();
      std::ofstream file(dump, std::ios::binary | std::ios::trunc);
      file << StateDump::Text(StateDump::Make(game, &session.Content().Templates(), frames));
      // Closing flushes the stream, so a write that fails at the last moment is seen by the test
      // that follows.
      file.close();
      if (!file) {
        std::cerr << "haulwright: " << dump << ": the dump could not be written\n";
        code = 1;
      }
    }
    return code;
  }
};

// Without a pilot an endless run keeps to real time and prints a progress line every 600
// frames; with one it runs as fast as it can until the pilot finishes (or `frames` ran) and
// fails when the pilot did. A scene that cannot be loaded ends the run as failed.
int RunHeadless(GameSession& session, const std::string& scene, int frames, Autopilot* pilot,
                PlayRecords& records) {
  if (!StartFirstScene(session, scene)) return 1;
  // Comes after the first scene has started, so a refused scene leaves no session entry in the
  // recording.
  records.Begin(session, scene, session.GetGame().Input().screenSize);
  LoopOptions o;
  o.frames = frames;
  o.frameTime = kFrameTime;
  // Only an endless run without a pilot is slowed to real time: --frames 600 or a pilot runs
  // unpaced.
  o.keepRealTime = !pilot && frames < 0;
  if (pilot)
    o.input = [pilot, &records](Game& g, int frame) {
      // The pilot moves the pointer first and the recorder then takes the resulting input; the
      // other way round the recording would lag behind the pilot.
      pilot->Step(g);
      records.Frame(frame, g.Input());
    };
  // Evaluated for pilotless runs too, hence the null test in front of Finished.
  o.finished = [&session, pilot](Game&) {
    return session.LastSceneFailure() || (pilot && pilot->Finished());
  };
  if (!pilot)
    o.progress = [](Game& game, int ran) {
      if (ran % 600 != 0) return;
      Scene* s = game.ActiveScene();
      std::printf("frame %d  time %.2f s  scene %s\n", ran, game.TimeExact(),
                  s ? s->Name().c_str() : "-");
      std::fflush(stdout);
    };
  PlayLoop loop(session.GetGame(), o);
  int code = loop.Run();
  if (const SceneFailure* failure = session.LastSceneFailure()) {
    // Frames count from 0, so the last one run is one less than their number: after 121 frames
    // this names frame 120.
    std::fprintf(stderr, "haulwright: frame %d: the scene '%s' could not be loaded\n",
                 loop.FramesRun() - 1, failure->scene.c_str());
    return 1;
  }
  return records.Finish(session, loop.FramesRun(), code);
}

// The pilot's verdict: 1 with its message when a level was not won.
int PilotResult(const Autopilot& pilot, int code) {
  // An earlier failure keeps its own exit code; the pilot's message is printed either way.
  if (!pilot.Failed()) return code;
  std::cerr << "haulwright: autopilot: " << pilot.Failure() << "\n";
  return code == 0 ? 1 : code;
}

// The closing line of an autopilot that won the levels it was asked for.
void PilotSummary(const Autopilot& pilot, const Game& game, double realSeconds) {
  // A run cut short by --frames is neither failed nor finished, so it gets no claim that all
  // levels were won.
  if (pilot.Failed() || !pilot.Finished()) return;
  std::printf(
      "autopilot: all %d level%s won: %.1f s of game time (%.2f s of real time); money %d\n",
      pilot.LevelsWon(), pilot.LevelsWon() == 1 ? "" : "s", game.TimeExact(), realSeconds,
      Cash::Value());
  std::fflush(stdout);
}

// Standard output that could not take everything written to it (a full disk, /dev/full, a
// closed pipe) makes a command fail instead of reporting success over a cut output.
bool StandardOutputDelivered() {
  // Output goes through both std::cout and printf, so both are flushed and tested. ferror also
  // catches a write that failed earlier, when the final flush has nothing left to send.
  std::cout.flush();
  return std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

#if HW_HAS_FRONTEND
// A window can open on X11 or Wayland, or with SDL's offscreen driver (screenshots on a
// machine without a display: SDL_VIDEODRIVER=offscreen).
bool Offscreen() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::string(driver) == "offscreen";
}
// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w) || Offscreen();
}

// What RunWindow needs from the command line. `pilot` is borrowed and null when the device or a
// script plays; `frames` below 0 means until the window closes.
struct WindowPlay {
  std::string scene;
  int frames = -1;
  glm::ivec2 size{720, 1280};
  std::string screenshot, gif, input;
  bool frameStats = false;
  Autopilot* pilot = nullptr;
};

// The game window: the device opens first, so the first scene starts at the real screen's
// size. Its input is the device's (or a script's) with the keyboard and the gamepad as the
// pointer (DrivingControls), or the autopilot's.
int RunWindow(GameSession& session, const WindowPlay& w, PlayRecords& records) {
  Game& game = session.GetGame();
  InputScript script;
  // Loaded before the device opens, so a faulty script ends the command without a window
  // appearing.
  if (!w.input.empty()) {
    std::vector<std::string> errors;
    if (!script.Load(w.input, errors)) {
      PrintAll(errors);
      return 1;
    }
  }
  frontend::DeviceOptions device;
  device.width = w.size.x;
  device.height = w.size.y;
  device.offscreen = Offscreen();
  // A run of a set number of frames need not wait for the screen, so vsync is for endless play.
  device.vsync = w.frames < 0;
  if (!frontend::Init(game, device)) return 1;
  // The framebuffer's real size replaces the one asked for, which the system need not have
  // granted; the scene and the recording then both start from it.
  game.Input().screenSize = frontend::FramebufferSize();
  // From here on the front end is open, so a way out has to shut it down.
  if (!StartFirstScene(session, w.scene)) {
    frontend::Shutdown();
    return 1;
  }
  records.Begin(session, w.scene, game.Input().screenSize);

  // With --frames or a recording every frame lasts exactly 1/60 s of game time (repeatable
  // screenshots, replayable recordings; a recording keeps to real time); otherwise the real
  // clock paces the game, with vsync.
  LoopOptions o;
  o.device = true;
  o.frames = w.frames;
  // --frames 100 gives fixed steps without pacing, --record alone gives fixed steps at real time,
  // and with neither the frame time is 0 and the real clock counts.
  const bool fixedStep = w.frames >= 0 || records.recorder;
  o.frameTime = fixedStep ? kFrameTime : 0.0f;
  o.keepRealTime = w.frames < 0 && fixedStep;
  o.screenshot = w.screenshot;
  o.gif = w.gif;
  frontend::FrameStats stats;
  // The loop gets a pointer to the local `stats`, which therefore has to outlive the run; the
  // summary is read from it afterwards.
  if (w.frameStats) o.frameStats = &stats;
  DrivingControls controls;
  if (w.pilot) {
    o.input = [&w, &records](Game& g, int frame) {
      w.pilot->Step(g);
      records.Frame(frame, g.Input());
    };
    o.finished = [&w](Game&) { return w.pilot->Finished(); };
  } else {
    // DrivingControls wraps the source of input: it gets a function that fills in the state, from
    // the device or from the script's entries for this frame. Recording comes last, so the file
    // holds the input after the controls have worked on it and a replay need not repeat their
    // work.
    o.input = [&](Game& g, int frame) {
      if (w.input.empty())
        controls.Frame(g, [](InputState& in) { frontend::FillInput(in); });
      else
        controls.Frame(g, [&](InputState& in) { script.Apply(frame, in); });
      records.Frame(frame, g.Input());
    };
  }
  PlayLoop loop(game, o);
  int code = loop.Run();
  // The window closes before anything is printed or written, so a slow dump does not leave a dead
  // window standing.
  frontend::Shutdown();
  if (w.frameStats) std::cout << stats.Summary() << "\n";
  // Runs even when a scene failed, so the recording is closed and the dump written; the scene
  // failure then turns a code of 0 into 1.
  code = records.Finish(session, loop.FramesRun(), code);
  if (const SceneFailure* failure = session.LastSceneFailure()) {
    std::cerr << "haulwright: the scene '" << failure->scene << "' could not be loaded\n";
    return code == 0 ? 1 : code;
  }
  return code;
}
#endif

// Declared ahead because RunCommandLine, outside the unnamed namespace, calls it before its
// definition.
int RunCommand(int argc, char** argv);
}  // namespace

int RunCommandLine(int argc, char** argv) {
  // The output is flushed after the command has returned, and a failure there replaces a success
  // but not another failure's code.
  const int code = RunCommand(argc, argv);
  if (StandardOutputDelivered() || code != 0) return code;  // a failed command said why
  std::cerr << "haulwright: the standard output could not be written in full\n";
  return 1;
}

namespace {
// Declares the options, parses, then goes through the commands one by one; each branch returns, so
// what follows the last of them is the play session. Options are bound to local variables by
// reference, which is why these are declared before the parse and hold the defaults.
int RunCommand(int argc, char** argv) {
  // argc may be 0, in which case argv[0] is no usable name.
  const char* argv0 = argc > 0 ? argv[0] : nullptr;
  const std::string installed = ContentFolder::Find(argv0);
  const std::string contentHelp =
      "Content directory (default: the one installed beside the executable" +
      (installed.empty() ? std::string(", which is missing)") : ": " + installed + ")");
  CLI::App app{
      "Haulwright: drive, cut, haul and build.\n"
      "Without a command it opens the game window (or runs headless without a display).\n"
      "In the window: drag with the mouse or a finger; W A S D or the arrow keys, or a "
      "gamepad's\nleft stick, drive too; Space, Enter or the gamepad's south button tap the "
      "screen's button."};
  // At most one command; none at all means play.
  app.require_subcommand(0, 1);
  // an option given twice takes the last value, as a script that adds to a user's options needs
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.set_version_flag("--version", std::string("haulwright ") + HW_VERSION);

  GameOptions play;
  // Set before the option is bound: the folder found stays unless --content overwrites it.
  play.contentDir = installed;
  bool headless = false, autopilot = false, quiet = false, frameStats = false;
  int frames = -1, levels = 0;
  // Taken from AutopilotOptions so that the default has one home.
  double reportEvery = AutopilotOptions().reportEvery;
  std::string scene, size, screenshot, windowInput, gif, record, dump;
  app.add_flag("--headless", headless, "Run without a window");
  app.add_flag("--autopilot", autopilot,
               "Play by moving the pointer only (in the window or --headless), printing progress "
               "lines");
  app.add_option("--levels", levels,
                 "Autopilot: win N levels from the stored one, then print a summary and exit "
                 "(default: play on)")
      ->check(CLI::Range(0, 1000000));
  app.add_option("--report-every", reportEvery,
                 "Autopilot: seconds of game time between progress lines (default 5; 0: only a "
                 "line per level won)")
      ->check(CLI::Range(0.0, 1e9));
  app.add_flag("--quiet", quiet, "Autopilot: no progress lines");
  bool watch = false;
  app.add_flag("--watch", watch,
               "Reload the level when the content's scenes, templates or assets change, keeping "
               "the store");
  // The Option is kept because -1 is also the default: its count tells a given --frames -1 from
  // none.
  CLI::Option* framesOption =
      app.add_option("--frames", frames, "Stop after N frames (default: run until closed)");
  app.add_option("--scene", scene, "Start in scene NAME (content/scenes/NAME.json) or FILE");
  app.add_option("--size", size, "Window size WxH (default 720x1280)");
  app.add_option("--screenshot", screenshot, "Save the last frame as a PNG file (window only)");
  app.add_option("--gif", gif,
                 "Record the run as an animated GIF file: every 2nd frame, at most 20 s, "
                 "scaled to fit 360x640 (window only)");
  app.add_flag("--frame-stats", frameStats,
               "Window: print the real time of the frames at exit (slowest, average fps)");
  app.add_option("--input", windowInput,
                 "Window: JSON lines of scripted input in place of the device (as `run --input`)");
  app.add_option("--record", record,
                 "Write the session's input to FILE as `run --input` reads it (every frame then "
                 "lasts 1/60 s of game time); `haulwright run` replays it");
  app.add_option("--dump", dump, "Write the final state as JSON to FILE, as `run --dump` does");
  // Kept for the same reason: an empty path given by the user must not pass for an absent option.
  CLI::Option* playDataDir =
      app.add_option("--data-dir", play.dataDir, "Keep the player's store in DIR");
  app.add_option("--seed", play.seed, "Random seed (default 1)");
  app.add_flag("--designer", play.designer,
               "Designer mode: the level jump buttons show in the HUD (on in every run of a build "
               "made with -DHW_DESIGNER=ON)");
  CLI::Option* playContent = app.add_option("--content", play.contentDir, contentHelp);

  // run
  CLI::App* run = app.add_subcommand("run", "Scenario runner: a scene, scripted input, a dump");
  // `run` has options of its own, so a --seed or --data-dir written before the command's name
  // fills the play session's and has no effect here.
  GameOptions runGame;
  runGame.contentDir = installed;
  ScenarioOptions scenario;
  std::string runSize;
  run->add_option("--scene", scenario.scene, "Scene NAME or FILE")->required();
  run->add_option("--frames", scenario.frames, "Number of frames")->required();
  run->add_option("--dt", scenario.dt, "Frame duration in seconds (default 1/60)");
  run->add_option("--input", scenario.inputFile,
                  "JSON lines of input events, e.g. {\"frame\":10,\"pointer\":\"down\",\"x\":360,"
                  "\"y\":900} (frames from 0; pixels, origin bottom-left) or "
                  "{\"frame\":12,\"keys\":{\"W\":true}}; a --record file replays its session");
  run->add_option("--dump", scenario.dumpFile,
                  "Write the final state as JSON to FILE ('-': stdout)");
  run->add_option("--size", runSize, "Screen size WxH for the input (default 720x1280)");
  CLI::Option* runDataDir =
      run->add_option("--data-dir", runGame.dataDir, "Keep the player's store in DIR");
  run->add_option("--seed", runGame.seed, "Random seed (default 1)");
  run->add_flag("--designer", runGame.designer, "Designer mode: the level jump buttons show");
  CLI::Option* runContent = run->add_option("--content", runGame.contentDir, contentHelp);

  // check
  CLI::App* check = app.add_subcommand("check", "Validate every asset, template and scene");
  std::string checkDir = installed;
  CLI::Option* checkContent = check->add_option("--content", checkDir, contentHelp);

  // map
  CLI::App* map = app.add_subcommand(
      "map", "Draw a level from above to a PNG: zones, fields, obstacles, the play area's edge");
  MapOptions mapOptions;
  mapOptions.contentDir = installed;
  map->add_option("--scene", mapOptions.scene, "Scene NAME or FILE")->required();
  map->add_option("--out", mapOptions.out, "The PNG file to write")->required();
  map->add_flag("--route", mapOptions.route, "Draw the path the autopilot drives to win it");
  map->add_option("--scale", mapOptions.scale, "Pixels to the unit (default 8)")
      ->check(CLI::Range(1.0, 64.0));
  map->add_option("--seed", mapOptions.seed, "Random seed (default 1)");
  CLI::Option* mapContent = map->add_option("--content", mapOptions.contentDir, contentHelp);

  // balance
  CLI::App* balance = app.add_subcommand(
      "balance", "The autopilot over K seeds of N levels: a CSV and an SVG plot per level");
  BalanceOptions balanceOptions;
  balanceOptions.contentDir = installed;
  balance->add_option("--levels", balanceOptions.levels, "Levels per seed (default 12)")
      ->check(CLI::Range(1, 1000));
  balance->add_option("--seeds", balanceOptions.seeds, "Seeds, from 1 (default 8)")
      ->check(CLI::Range(1, 10000));
  balance->add_option("--jobs", balanceOptions.jobs, "Processes at a time (default: the cores)");
  balance->add_option("--csv", balanceOptions.csv, "The CSV file (default balance.csv)");
  balance->add_option("--svg", balanceOptions.svg, "The plot (default balance.svg)");
  CLI::Option* balanceContent =
      balance->add_option("--content", balanceOptions.contentDir, contentHelp);

  // prefs
  CLI::App* prefs = app.add_subcommand(
      "prefs", "The player's store: list | get KEY | set KEY VALUE | delete KEY [--data-dir DIR]");
  // CLI11 stops at the first word it does not know and leaves the rest in remaining(), so a value
  // that starts with a dash, such as -5, can reach `set`. The price is that --data-dir has to be
  // picked out by hand below.
  prefs->prefix_command();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests arrive as exceptions as well; exit prints the fitting text and
    // returns 0 for those.
    return app.exit(e);
  }

  if (*prefs) {
    std::vector<std::string> args = prefs->remaining();
    std::string dataDir;
    std::vector<std::string> rest;
    bool dataDirGiven = false;
    // Takes --data-dir out wherever it stands, as two words or joined by '=', and passes the other
    // words on in order. If it is given twice the last one holds, as for the parsed options.
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--data-dir") {
        // Without this test the ++i below would read past the last word.
        if (i + 1 == args.size()) {
          std::cerr << "haulwright prefs: --data-dir needs a directory\n";
          return 2;
        }
        dataDir = args[++i];
        dataDirGiven = true;
      } else if (args[i].rfind("--data-dir=", 0) == 0) {
        // 11 is the length of '--data-dir=': '--data-dir=/tmp/x' leaves '/tmp/x'.
        dataDir = args[i].substr(11);
        dataDirGiven = true;
      } else if (args[i] == "--help" || args[i] == "-h") {
        std::cout << prefs->get_description() << "\n";
        return 0;
      } else {
        rest.push_back(args[i]);
      }
    }
    if (dataDirGiven && dataDir.empty()) {
      std::cerr << "haulwright prefs: " << kEmptyDataDir << "\n";
      return 2;
    }
    return RunPrefsCommand(rest, dataDir);
  }

  if (*map) {
    // The installed folder is checked here, after the parse, so that --help works without any
    // content.
    if (!ChooseContent("map", mapContent, installed, argv0, mapOptions.contentDir)) return 1;
    return RunMapCommand(mapOptions, std::cout, std::cerr);
  }

  if (*balance) {
    if (!ChooseContent("balance", balanceContent, installed, argv0, balanceOptions.contentDir))
      return 1;
    return RunBalanceCommand(balanceOptions, std::cout, std::cerr);
  }

  if (*check) {
    if (checkContent->count() == 0 &&
        !ChooseContent("haulwright check", checkContent, installed, argv0, checkDir))
      return 1;
    GameOptions options;
    options.contentDir = checkDir;
    options.persistent = false;  // checking never touches the player's store
    options.echoLog = false;
    std::vector<std::string> errors;
    auto session = GameSession::Create(options, errors);
    // An open session has passed what Create checks; CheckAll then supplies the full list. Without
    // a session the errors from Create stand.
    if (session) errors = session->Content().CheckAll();
    PrintAll(errors);
    // Warnings are worked out for valid content only and do not change the exit code.
    if (errors.empty())
      for (const std::string& w : LevelWarnings(checkDir)) std::cerr << "warning: " << w << "\n";
    if (!errors.empty()) {
      std::cerr << "haulwright check: " << errors.size() << " problem"
                << (errors.size() == 1 ? "" : "s") << " in " << checkDir << "\n";
      return 1;
    }
    std::cout << "haulwright check: " << checkDir << ": "
              << session->GetGame().Assets().All().size() << " assets, "
              << session->Content().TemplateNames().size() << " templates, "
              << session->Content().SceneNames().size() << " scenes: all valid\n";
    return 0;
  }

  if (*run) {
    // The arguments are checked before the content is opened, so a wrong call fails at once with
    // 2.
    if (runDataDir->count() > 0 && runGame.dataDir.empty()) {
      std::cerr << "run: " << kEmptyDataDir << "\n";
      return 2;
    }
    // An absent --size leaves the screen size that ScenarioOptions starts with.
    if (!runSize.empty() && !ParseSize(runSize, scenario.screen)) {
      std::cerr << "run: --size is WIDTHxHEIGHT, e.g. 720x1280\n";
      return 2;
    }
    if (!ChooseContent("run", runContent, installed, argv0, runGame.contentDir)) return 1;
    auto session = Open(runGame);
    if (!session) return 1;
    // the scene starts at the size its input is for: the drag scale and the pad's reach
    session->GetGame().Input().screenSize = scenario.screen;
    return RunScenario(*session, scenario, std::cout, std::cerr);
  }

  if (playDataDir->count() > 0 && play.dataDir.empty()) {
    std::cerr << "haulwright: " << kEmptyDataDir << "\n";
    return 2;
  }
  // Negative values mean endless inside the program, so a negative number from the user is refused
  // instead of quietly playing on.
  if (framesOption->count() > 0 && frames < 0) {
    std::cerr << "haulwright: --frames must not be negative (leave it out to play until the "
                 "window closes)\n";
    return 2;
  }
  glm::ivec2 window{720, 1280};
  if (!size.empty() && !ParseSize(size, window)) {
    std::cerr << "haulwright: --size is WIDTHxHEIGHT, e.g. 720x1280\n";
    return 2;
  }
  // Not an error: the session goes on as if these options had been left out.
  if (!autopilot && (levels > 0 || quiet))
    std::cerr << "haulwright: --levels and --quiet are for --autopilot; ignored\n";
  if (!ChooseContent("haulwright", playContent, installed, argv0, play.contentDir)) return 1;
  PlayRecords records;
  records.dump = dump;
  auto session = Open(play);
  if (!session) return 1;
  // Built in either case, but handed to a run just when --autopilot was given; otherwise it stays
  // idle.
  AutopilotOptions pilotOptions;
  pilotOptions.out = quiet ? nullptr : stdout;
  pilotOptions.levels = levels;
  pilotOptions.reportEvery = reportEvery;
  Autopilot pilot(pilotOptions);
  // Taken after the session is open, so loading the content does not count as play time in the
  // summary.
  const auto realStart = std::chrono::steady_clock::now();
  // Both kinds of run end through here. Without --autopilot the code passes unchanged; with it the
  // summary is printed unless --quiet, and the pilot's failure is reported even then.
  auto finish = [&](int code) {
    if (!autopilot) return code;
    if (!quiet)
      PilotSummary(
          pilot, session->GetGame(),
          std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count());
    return PilotResult(pilot, code);
  };
  if (watch) {
#if HW_HAS_FRONTEND
    if (!headless && HasDisplay())
      return RunWatchedWindow(session, scene, frames, window.x, window.y);
#endif
    // There is no device to ask for its size, so the requested one, or 720x1280, stands in for the
    // screen.
    session->GetGame().Input().screenSize = window;
    return RunWatchedHeadless(session, scene, frames);
  }
#if HW_HAS_FRONTEND
  if (!headless && HasDisplay()) {
    WindowPlay w;
    w.scene = scene;
    w.frames = frames;
    w.size = window;
    w.screenshot = screenshot;
    w.gif = gif;
    w.input = windowInput;
    w.frameStats = frameStats;
    // Scripted input wins over the pilot: two sources moving the same pointer would get in each
    // other's way.
    w.pilot = autopilot && windowInput.empty() ? &pilot : nullptr;
    // The file is opened just before play, so a wrong argument or refused content does not empty
    // an existing recording.
    if (!records.Open(record)) return 1;
    return finish(RunWindow(*session, w, records));
  }
#endif
  // Reached when the user chose --headless, which needs no message, or when no window can open,
  // which is explained.
  if (!headless)
    std::cerr << "haulwright: no window "
#if HW_HAS_FRONTEND
                 "(no display)"
#else
                 "(built without the front end)"
#endif
                 "; running headless\n";
  // Window options are named and ignored, not refused, so that the same command line also runs on
  // a machine without a display.
  if (!screenshot.empty()) std::cerr << "haulwright: --screenshot needs the window; ignored\n";
  if (!gif.empty()) std::cerr << "haulwright: --gif needs the window; ignored\n";
  if (frameStats) std::cerr << "haulwright: --frame-stats needs the window; ignored\n";
  if (!windowInput.empty())
    std::cerr << "haulwright: --input needs the window (headless: run --input); ignored\n";
  if (!record.empty() && !autopilot)
    std::cerr << "haulwright: --record headless records the autopilot; without it there is no "
                 "input to record\n";
  if (!records.Open(record)) return 1;
  // Set before RunHeadless, which starts the first scene and passes this size on to the recording.
  session->GetGame().Input().screenSize = window;
  return finish(RunHeadless(*session, scene, frames, autopilot ? &pilot : nullptr, records));
}

}  // namespace

}  // namespace hw
