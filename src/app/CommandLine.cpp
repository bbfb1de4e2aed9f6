#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/PlayLoop.h"
#include "app/PrefsCommand.h"
#include "app/ScenarioRunner.h"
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

bool ParseSize(const std::string& text, glm::ivec2& out) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
    return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  out = {w, h};
  return true;
}

constexpr const char* kEmptyDataDir =
    "--data-dir needs a directory; an empty path is refused (leave the option out to use the "
    "player's data directory)";

void PrintAll(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) std::cerr << l << "\n";
}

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

// The first scene of a play session: --scene, else the boot scene, else (no content) an empty
// scene. False when a scene was asked for and refused.
bool StartFirstScene(GameSession& session, const std::string& requested) {
  std::vector<std::string> errors;
  if (!requested.empty()) {
    if (session.StartScene(requested, errors)) return true;
    PrintAll(errors);
    return false;
  }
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

// Without a pilot an endless run keeps to real time and prints a progress line every 600
// frames; with one it runs as fast as it can until the pilot finishes (or `frames` ran) and
// fails when the pilot did. A scene that cannot be loaded ends the run as failed.
int RunHeadless(GameSession& session, const std::string& scene, int frames, Autopilot* pilot) {
  if (!StartFirstScene(session, scene)) return 1;
  LoopOptions o;
  o.frames = frames;
  o.frameTime = kFrameTime;
  o.keepRealTime = !pilot && frames < 0;
  if (pilot) o.input = [pilot](Game& g, int) { pilot->Step(g); };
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
  const int code = loop.Run();
  if (const SceneFailure* failure = session.LastSceneFailure()) {
    std::fprintf(stderr, "haulwright: frame %d: the scene '%s' could not be loaded\n",
                 loop.FramesRun() - 1, failure->scene.c_str());
    return 1;
  }
  return code;
}

// The pilot's verdict: 1 with its message when a level was not won.
int PilotResult(const Autopilot& pilot, int code) {
  if (!pilot.Failed()) return code;
  std::cerr << "haulwright: autopilot: " << pilot.Failure() << "\n";
  return code == 0 ? 1 : code;
}

// Standard output that could not take everything written to it (a full disk, /dev/full, a
// closed pipe) makes a command fail instead of reporting success over a cut output.
bool StandardOutputDelivered() {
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
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w) || Offscreen();
}
#endif

int RunCommand(int argc, char** argv);
}  // namespace

int RunCommandLine(int argc, char** argv) {
  const int code = RunCommand(argc, argv);
  if (StandardOutputDelivered() || code != 0) return code;  // a failed command said why
  std::cerr << "haulwright: the standard output could not be written in full\n";
  return 1;
}

namespace {
int RunCommand(int argc, char** argv) {
  CLI::App app{
      "Haulwright: drive, cut, haul and build.\n"
      "Without a command it opens the game window (or runs headless without a display)."};
  app.require_subcommand(0, 1);

  GameOptions play;
  bool headless = false, autopilot = false, quiet = false, frameStats = false;
  int frames = -1, levels = 0;
  std::string scene, size, screenshot, windowInput, gif;
  app.add_flag("--headless", headless, "Run without a window");
  app.add_flag("--autopilot", autopilot,
               "Play by moving the pointer only (in the window or --headless), printing progress "
               "lines");
  app.add_option("--levels", levels,
                 "Autopilot: win N levels from the stored one, then exit (default: play on)")
      ->check(CLI::Range(0, 1000000));
  app.add_flag("--quiet", quiet, "Autopilot: no progress lines");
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
  CLI::Option* playDataDir =
      app.add_option("--data-dir", play.dataDir, "Keep the player's store in DIR");
  app.add_option("--seed", play.seed, "Random seed (default 1)");
  app.add_option("--content", play.contentDir, "Content directory")->capture_default_str();

  // run
  CLI::App* run = app.add_subcommand("run", "Scenario runner: a scene, scripted input, a dump");
  GameOptions runGame;
  ScenarioOptions scenario;
  std::string runSize;
  run->add_option("--scene", scenario.scene, "Scene NAME or FILE")->required();
  run->add_option("--frames", scenario.frames, "Number of frames")->required();
  run->add_option("--dt", scenario.dt, "Frame duration in seconds (default 1/60)");
  run->add_option("--input", scenario.inputFile,
                  "JSON lines of input events, e.g. {\"frame\":10,\"pointer\":\"down\",\"x\":360,"
                  "\"y\":900} (frames from 0; pixels, origin bottom-left) or "
                  "{\"frame\":12,\"keys\":{\"W\":true}}");
  run->add_option("--dump", scenario.dumpFile,
                  "Write the final state as JSON to FILE ('-': stdout)");
  run->add_option("--size", runSize, "Screen size WxH for the input (default 720x1280)");
  CLI::Option* runDataDir =
      run->add_option("--data-dir", runGame.dataDir, "Keep the player's store in DIR");
  run->add_option("--seed", runGame.seed, "Random seed (default 1)");
  run->add_option("--content", runGame.contentDir, "Content directory")->capture_default_str();

  // check
  CLI::App* check = app.add_subcommand("check", "Validate every asset, template and scene");
  std::string checkDir = HW_CONTENT_DIR;
  check->add_option("--content", checkDir, "Content directory")->capture_default_str();

  // prefs
  CLI::App* prefs = app.add_subcommand(
      "prefs", "The player's store: list | get KEY | set KEY VALUE | delete KEY [--data-dir DIR]");
  prefs->prefix_command();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  if (*prefs) {
    std::vector<std::string> args = prefs->remaining();
    std::string dataDir;
    std::vector<std::string> rest;
    bool dataDirGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--data-dir") {
        if (i + 1 == args.size()) {
          std::cerr << "haulwright prefs: --data-dir needs a directory\n";
          return 2;
        }
        dataDir = args[++i];
        dataDirGiven = true;
      } else if (args[i].rfind("--data-dir=", 0) == 0) {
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

  if (*check) {
    GameOptions options;
    options.contentDir = checkDir;
    options.persistent = false;  // checking never touches the player's store
    options.echoLog = false;
    std::vector<std::string> errors;
    auto session = GameSession::Create(options, errors);
    if (session) errors = session->Content().CheckAll();
    PrintAll(errors);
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
    if (runDataDir->count() > 0 && runGame.dataDir.empty()) {
      std::cerr << "run: " << kEmptyDataDir << "\n";
      return 2;
    }
    if (!runSize.empty() && !ParseSize(runSize, scenario.screen)) {
      std::cerr << "run: --size is WIDTHxHEIGHT, e.g. 720x1280\n";
      return 2;
    }
    auto session = Open(runGame);
    if (!session) return 1;
    return RunScenario(*session, scenario, std::cout, std::cerr);
  }

  if (playDataDir->count() > 0 && play.dataDir.empty()) {
    std::cerr << "haulwright: " << kEmptyDataDir << "\n";
    return 2;
  }
  glm::ivec2 window{720, 1280};
  if (!size.empty() && !ParseSize(size, window)) {
    std::cerr << "haulwright: --size is WIDTHxHEIGHT, e.g. 720x1280\n";
    return 2;
  }
  if (!autopilot && (levels > 0 || quiet))
    std::cerr << "haulwright: --levels and --quiet are for --autopilot; ignored\n";
  auto session = Open(play);
  if (!session) return 1;
  AutopilotOptions pilotOptions;
  pilotOptions.out = quiet ? nullptr : stdout;
  pilotOptions.levels = levels;
  Autopilot pilot(pilotOptions);
#if HW_HAS_FRONTEND
  if (!headless && HasDisplay()) {
    if (!StartFirstScene(*session, scene)) return 1;
    // With --frames every frame lasts exactly 1/60 s of game time (repeatable screenshots);
    // otherwise the real clock paces the game, with vsync.
    LoopOptions o;
    o.device = true;
    o.frames = frames;
    o.frameTime = frames >= 0 ? kFrameTime : 0.0f;
    o.screenshot = screenshot;
    o.gif = gif;
    frontend::FrameStats stats;
    if (frameStats) o.frameStats = &stats;
    InputScript script;
    if (!windowInput.empty()) {
      std::vector<std::string> errors;
      if (!script.Load(windowInput, errors)) {
        PrintAll(errors);
        return 1;
      }
      o.input = [&script](Game& g, int frame) { script.Apply(frame, g.Input()); };
    } else if (autopilot) {
      o.input = [&pilot](Game& g, int) { pilot.Step(g); };
      o.finished = [&pilot](Game&) { return pilot.Finished(); };
    }
    frontend::DeviceOptions device;
    device.width = window.x;
    device.height = window.y;
    device.offscreen = Offscreen();
    device.vsync = frames < 0;
    int code = 1;
    if (frontend::Init(session->GetGame(), device)) {
      code = PlayLoop(session->GetGame(), o).Run();
      frontend::Shutdown();
    }
    if (frameStats) std::cout << stats.Summary() << "\n";
    if (const SceneFailure* failure = session->LastSceneFailure()) {
      std::cerr << "haulwright: the scene '" << failure->scene << "' could not be loaded\n";
      return code == 0 ? 1 : code;
    }
    return autopilot ? PilotResult(pilot, code) : code;
  }
#endif
  if (!headless)
    std::cerr << "haulwright: no window "
#if HW_HAS_FRONTEND
                 "(no display)"
#else
                 "(built without the front end)"
#endif
                 "; running headless\n";
  if (!screenshot.empty()) std::cerr << "haulwright: --screenshot needs the window; ignored\n";
  if (!gif.empty()) std::cerr << "haulwright: --gif needs the window; ignored\n";
  if (frameStats) std::cerr << "haulwright: --frame-stats needs the window; ignored\n";
  if (!windowInput.empty())
    std::cerr << "haulwright: --input needs the window (headless: run --input); ignored\n";
  session->GetGame().Input().screenSize = window;
  const int code = RunHeadless(*session, scene, frames, autopilot ? &pilot : nullptr);
  return autopilot ? PilotResult(pilot, code) : code;
}

}  // namespace

}  // namespace hw
