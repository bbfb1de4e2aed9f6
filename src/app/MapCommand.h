#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/LevelMap.h"

namespace hw {

class GameSession;

// `haulwright map`: a level drawn from above to a PNG (LevelMap), and with `route` the path
// the autopilot drove through the level from a fresh store until it won it.
struct MapOptions {
  std::string contentDir;
  std::string scene;  // a content scene's name, or a scene file
  std::string out;    // the PNG file
  bool route = false;
  unsigned seed = 1;
  float scale = 8.0f;  // pixels to the unit
};

// Drives the autopilot from the current scene (a level just started) until it wins the level
// or `timeLimit` seconds of game time pass, adding the truck's ground position to `route`
// every 0.1 s of game time. False with why in `error` when the level was not won (the route
// holds what was driven).
bool RecordRoute(GameSession& session, std::vector<glm::vec2>& route, std::string& error,
                 double timeLimit = 600.0);

// The command: 0 when the map was written (the level's `check` warnings, if any, on `err`), 1
// with the reason on `err`. With a route the level must be won: one that is not still gets its
// map, with the route as far as it went, and the command fails.
int RunMapCommand(const MapOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hw
