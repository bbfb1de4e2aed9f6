/*
 * Plays a scene headless for a set number of frames with scripted input, and can write the game's
 * final state as a dump. RunScenario checks its options and loads the script before it starts the
 * scene, then hands the frames to PlayLoop, whose callbacks apply the input, watch for a failed
 * scene load and print progress. The dump is made only after a run without such a failure. Bad
 * options return 2, other failures 1.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/PlayLoop.h"
#include "app/StateDump.h"
#include "platform/engine/Scene.h"

namespace hw {

namespace {
// The line is cut at 255 characters if a scene name is very long; without an active scene it shows
// "-" and 0 objects.
std::string Summary(Game& game, int frame, int frames) {
  char line[256];
  Scene* scene = game.ActiveScene();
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
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too; isfinite then catches infinity.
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
  session.GetGame().Input().screenSize = options.screen;  // before the scene: its Start reads it
  if (!session.StartScene(options.scene, errors)) {
    for (const std::string& e : errors) err << e << "\n";
    err << "run: scene '" << options.scene << "' refused\n";
    return 1;
  }

  Game& game = session.GetGame();
  std::ostream& progress = options.dumpFile == "-" ? err : out;  // keep a dump on stdout clean
  LoopOptions o;
  o.frames = options.frames;
  o.frameTime = options.dt;
  o.input = [&script](Game& g, int frame) { script.Apply(frame, g.Input()); };
  o.finished = [&session](Game&) { return session.LastSceneFailure() != nullptr; };
  o.progress = [&](Game& g, int ran) {
    // At 1/60 s a frame this is one line for every 10 s of game time.
    if (ran % 600 == 0) progress << Summary(g, ran, options.frames) << std::endl;
  };
  int ran = 0;
  {
    // The block ends the loop's life, and with it the steps it installed in the game, before the
    // state is summed up and dumped.
    PlayLoop loop(game, o);
    loop.Run();
    ran = loop.FramesRun();
  }
  if (const SceneFailure* failure = session.LastSceneFailure()) {
    // `ran` counts the frame that failed, while frames are numbered from 0: a failure in the first
    // frame gives 1 and is reported as frame 0.
    err << "run: frame " << ran - 1 << ": the scene '" << failure->scene << "' could not be loaded"
        << (session.Options().echoLog ? " (see above)" : ":") << "\n";
    if (!session.Options().echoLog)
      for (const std::string& e : failure->errors) err << "  " << e << "\n";
    return 1;
  }
  // A run of 1200 frames had its last line from the loop, while one of 1250 still needs it; 0
  // divides evenly but the loop printed nothing.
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
      std::ofstream file(options.dumpFile, std::ios::binary | std::ios::trunc);
      file << text;
      // Closing writes out what is still buffered, so the test below also sees an error that comes
      // only then.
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
