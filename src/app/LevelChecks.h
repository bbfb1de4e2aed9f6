#pragma once
#include <string>
#include <vector>

#include "app/LevelMap.h"

namespace hw {

// The warnings of `check` about a level's layout: what loads and plays, but where a player (or
// the autopilot) would stumble. Each warning is one line naming the scene, the objects and where
// they stand, and says what to do about it:
//   - decoration (scenery that blocks nothing) overlapping a zone: it hides where to stand;
//   - decoration overlapping the truck's start;
//   - a zone outside the play area: wholly (the truck cannot reach it), or with its middle
//     outside (the truck reaches only its edge); a zone only partly over the edge is fine (a
//     quay's).
// Warnings do not make `check` fail.
std::vector<std::string> LevelWarnings(const LevelLayout& layout);

// The same for every scene of the content in `contentDir` that is a level (has a play area),
// each started in a fresh session with an in-memory store and read after its first frame. A
// scene that does not start, or hands over to another one, is left to `check`'s own errors.
std::vector<std::string> LevelWarnings(const std::string& contentDir);

}  // namespace hw
