/*
 * Stateless forwarders to the haptics service of the given game; the setting is read afresh on
 * each call.
 */
#include "flow/Vibration.h"

#include "platform/engine/Game.h"

namespace hw {

void Vibration::Vibrate(Game& game, int milliseconds) {
  game.GetHaptics().Vibrate(milliseconds);
}

bool Vibration::Enabled(Game& game) {
  return game.GetHaptics().Enabled();
}

void Vibration::SetEnabled(Game& game, bool enabled) {
  game.GetHaptics().SetEnabled(enabled);
}

}  // namespace hw
