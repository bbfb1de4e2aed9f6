/*
 * Draws a level to a PNG and, on request, the path an autopilot drives through it. RunMapCommand
 * starts the scene in a fresh session, runs one frame and reads the layout, and only then lets
 * RecordRoute play on in that same session, so the map shows the level as it starts and not as the
 * run leaves it. RecordRoute fills the layout's route through the play loop's callbacks, and the
 * drawing comes last because it needs both.
 */
#include "app/MapCommand.h"

#include <ostream>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/LevelChecks.h"
#include "app/PlayLoop.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "truck/Cargo.h"

namespace hw {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRouteEvery = 0.1;  // seconds of game time between two route points
}  // namespace

bool RecordRoute(GameSession& session, std::vector<glm::vec2>& route, std::string& error,
                 double timeLimit) {
  Game& game = session.GetGame();
  AutopilotOptions pilotOptions;
  pilotOptions.out = nullptr;
  pilotOptions.levels = 1;
  pilotOptions.levelTimeLimit = timeLimit;
  Autopilot pilot(pilotOptions);
  // Starting at the present time makes the first frame of the run add a point; after that one is
  // due every 0.1 s, which is every sixth frame or so at 1/60 s.
  double next = game.TimeExact();
  LoopOptions o;
  o.frameTime = kFrame;
  o.input = [&pilot](Game& g, int) { pilot.Step(g); };
  // No frame limit is set and the run is headless, so this callback is all that ends the loop: it
  // must answer true for a failed scene load as well as for a finished pilot.
  o.finished = [&](Game& g) {
    if (session.LastSceneFailure() || pilot.Finished()) return true;
    if (g.TimeExact() >= next) {
      next += kRouteEvery;
      if (Scene* scene = g.ActiveScene())
        if (CarriageData* truck = scene->FindObjectOfType<CarriageData>()) {
          const glm::vec3 p = truck->transform().Position();
          route.push_back({p.x, p.z});
        }
    }
    return false;
  };
  PlayLoop loop(game, o);
  loop.Run();
  if (pilot.Failed()) {
    error = "the autopilot did not win the level: " + pilot.Failure();
    return false;
  }
  if (const SceneFailure* f = session.LastSceneFailure()) {
    error = "the scene '" + f->scene + "' could not be loaded during the run";
    return false;
  }
  if (!pilot.Finished()) {
    error = "the autopilot stopped before it won the level";
    return false;
  }
  return true;
}

int RunMapCommand(const MapOptions& options, std::ostream& out, std::ostream& err) {
  if (options.out.empty()) {
    err << "map: --out needs a PNG file\n";
    return 1;
  }
  GameOptions game;
  game.contentDir = options.contentDir;
  game.persistent = false;  // a fresh in-memory store: the level as a new player finds it
  game.echoLog = false;
  game.seed = options.seed;
  std::vector<std::string> errors;
  auto session = GameSession::Create(game, errors);
  if (!session) {
    for (const std::string& e : errors) err << e << "\n";
    err << "map: the content in " << options.contentDir << " is refused\n";
    return 1;
  }
  if (!session->StartScene(options.scene, errors)) {
    for (const std::string& e : errors) err << e << "\n";
    err << "map: the scene '" << options.scene << "' could not be started\n";
    return 1;
  }
  session->GetGame().Frame(kFrame);  // every object where its Awake and Start put it
  Scene* scene = session->GetGame().ActiveScene();
  if (!scene) {
    err << "map: no scene after the first frame of '" << options.scene << "'\n";
    return 1;
  }
  LevelLayout layout = ReadLevel(*scene);
  for (const std::string& w : LevelWarnings(layout)) err << "warning: " << w << "\n";

  // A failed route sets the exit code but does not return, since the map is still drawn with the
  // points gathered so far.
  int code = 0;
  std::string routeError;
  if (options.route && !RecordRoute(*session, layout.route, routeError)) {
    err << "map: " << options.scene << ": " << routeError << "\n";
    code = 1;
  }
  std::string error;
  if (!WriteLevelMap(layout, options.out, options.scale, error)) {
    err << "map: " << error << "\n";
    return 1;
  }
  out << "map: " << options.out << ": scene " << layout.scene << ", " << layout.items.size()
      << " things";
  if (options.route) {
    double length = 0.0;
    // Starting at 1 leaves the length at 0 for a route of no points or one; adding 0.5 before the
    // cast rounds, so 41.6 prints as 42.
    for (size_t i = 1; i < layout.route.size(); ++i)
      length += glm::length(layout.route[i] - layout.route[i - 1]);
    out << ", a route of " << static_cast<int>(length + 0.5) << " units";
  }
  out << "\n";
  return code;
}

}  // namespace hw
