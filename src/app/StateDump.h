#pragma once
#include <string>

#include "platform/content/ContentReader.h"

namespace hw {

class Game;
class Scene;

// The scenario runner's dump: the active scene's name, the frame count and game time, every
// store key with its value, and every object of the scene in hierarchy order with its path,
// active flags, world position and its components' Reflect fields (repeated types as
// "Type#2", as content writes them). Floats are written as the shortest decimal of the float,
// so the same state gives the same bytes. References to objects that are gone are written as
// "<destroyed>" (the dump never follows a dangling pointer); template objects as
// "template:Path".
class StateDump {
 public:
  static Json Make(Game& game, const Scene* templates, int frames);
  static std::string Text(const Json& dump);  // two-space indented, ending in a newline
};

}  // namespace hw
