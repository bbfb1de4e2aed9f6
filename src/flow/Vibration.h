#pragma once

namespace hw {

class Game;

// The game's door to the haptics package: one-shot vibrations that the package carries out only
// while its stored setting is on (default on), and that setting.
class Vibration {
 public:
  static void Vibrate(Game& game, int milliseconds);
  static bool Enabled(Game& game);
  static void SetEnabled(Game& game, bool enabled);
};

}  // namespace hw
