#pragma once
#include <glm/glm.hpp>
#include <iosfwd>
#include <string>

namespace hw {

class GameSession;

struct ScenarioOptions {
  std::string scene;  // a content scene's name, or a scene file
  int frames = 0;
  float dt = 1.0f / 60.0f;
  std::string inputFile;  // JSON lines (InputScript); empty: no input
  std::string dumpFile;   // StateDump; empty: none; "-": standard output
  glm::ivec2 screen{720, 1280};
};

// `haulwright run`: the scene, a fixed time step, scripted input and a dump at the end, on the
// game's frame loop (PlayLoop, headless). Every frame: the input step applies the script's
// events of that frame to game.Input(), and the engine routes them. Prints one summary
// line per 600 frames and one at the end to `out`. A scene load during the run that fails
// (GameSession::LastSceneFailure) ends it at that frame, without a dump. Returns the exit
// code: 0 done; 1 the scene, a scene loaded during the run or a file was refused, or the
// output could not be written (messages on `err`); 2 a bad option.
int RunScenario(GameSession& session, const ScenarioOptions& options, std::ostream& out,
                std::ostream& err);

}  // namespace hw
