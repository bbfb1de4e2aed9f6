/*
 * Plays a scene for a given number of frames with a constant time step and scripted input, then
 * writes the final state if a dump is wanted. The options and the input script are checked before
 * the scene starts. The input hook installed on the game holds references to the local script and
 * frame counter, so it is removed on each way out once the loop has begun.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/StateDump.h"
#include "platform/engine/Scene.h"

#if __has_include("platform/ui/UiRouting.h")
#include "platform/ui/UiRouting.h"
#define HW_HAS_UI_ROUTING 1
#endif

namespace hw {

namespace {
std::string Summary(Game& game, int frame, int frames) {
  char line[256];
  Scene* scene = game.ActiveScene();
  // snprintf cuts the line to fit the buffer, so a very long scene name loses the end of the line.
  std::snprintf(line, sizeof line, "frame %d/%d  time %.2f s  scene %s  objects %zu", frame, frames,
                game.TimeExact(), scene ? scene->Name().c_str() : "-",
                scene ? scene->ObjectCount() : size_t{0});
  return line;
}
}  // namespace

int RunScenario(GameSession& session, const ScenarioOptions& options, std::ostream& out,
                std::ostream& err) {
  if (options.frames < 0) {
    err << "run: --frames must not be negative\n";
    return 2;
  }
  // Written as a negated comparison so that NaN is refused too; infinity passes it and is caught
  // by isfinite.
  if (!(options.dt > 0.0f) || !std::isfinite(options.dt)) {
    err << "run: --dt must be a positive number of seconds\n";
    return 2;
  }
  std::vector<std::string> errors;
  InputScript script;
  if (!options.inputFile.empty() && !script.Load(options.inputFile, errors)) {
    for (const std::string& e : errors) err << e << "\n";
    return 1;
  }
  if (!session.StartScene(options.scene, errors)) {
    for (const std::string& e : errors) err << e << "\n";
    err << "run: scene '" << options.scene << "' refused\n";
    return 1;
  }

  Game& game = session.GetGame();
  std::ostream& progress = options.dumpFile == "-" ? err : out;  // keep a dump on stdout clean
  int frame = 0;
  game.Input().screenSize = options.screen;
  // frame is captured by reference, so the hook sees the loop's current value and applies that
  // frame's events.
  game.inputStep = [&](Game& g) {
    script.Apply(frame, g.Input());
#if HW_HAS_UI_ROUTING
    RouteUiInput(g);
#endif
  };
  for (; frame < options.frames; ++frame) {
    game.Frame(options.dt);
    if (const SceneFailure* failure = session.LastSceneFailure()) {
      game.inputStep = nullptr;
      // This frame number counts from 0, as in the script, while the summary lines count finished
      // frames.
      err << "run: frame " << frame << ": the scene '" << failure->scene << "' could not be loaded"
          << (session.Options().echoLog ? " (see above)" : ":") << "\n";
      if (!session.Options().echoLog)
        for (const std::string& e : failure->errors) err << "  " << e << "\n";
      return 1;
    }
    if ((frame + 1) % 600 == 0) progress << Summary(game, frame + 1, options.frames) << std::endl;
  }
  game.inputStep = nullptr;
  // Avoids printing the last summary twice: 1200 frames print at 600 and 1200 in the loop, 1000
  // print at 600 and then here, and 0 frames print once here.
  if (options.frames % 600 != 0 || options.frames == 0)
    progress << Summary(game, options.frames, options.frames) << std::endl;

  if (!options.dumpFile.empty()) {
    std::string text =
        StateDump::Text(StateDump::Make(game, &session.Content().Templates(), options.frames));
    if (options.dumpFile == "-") {
      out << text;
      out.flush();
      if (!out) {
        err << "run: the dump could not be written to the standard output\n";
        return 1;
      }
    } else {
      // Binary mode keeps the newlines as they are, so the file has the same bytes on every
      // platform.
      std::ofstream file(options.dumpFile, std::ios::binary | std::ios::trunc);
      file << text;
      // Closing writes out what is still buffered, so the test below also sees a failure at that
      // point.
      file.close();
      if (!file) {
        err << options.dumpFile << ": the dump could not be written\n";
        return 1;
      }
    }
  }
  out.flush();
  if (!out) {
    err << "run: the progress lines could not be written to the standard output\n";
    return 1;
  }
  return 0;
}

}  // namespace hw
