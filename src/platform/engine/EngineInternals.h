#pragma once
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Game.h"

namespace hw::detail {

// The engine's own operations for its other modules (the physics): for src/platform/ only,
// never for game code. The object model (Component, GameObject, Scene, Transform) reaches them
// directly as friends.
struct EngineAccess {
  // Visits each watched transform that moved since the last drain, once, in order (the
  // physics' static index, at the start of a step).
  template <class F>
  static void DrainMovedTransforms(Game& game, F&& visit) {
    game.DrainMovedTransforms(std::forward<F>(visit));
  }
  // The component's class declares a trigger report hook (cached for the report loop).
  static bool HearsTriggers(const Component& c) { return c.engine_.hearsTriggers; }
};

}  // namespace hw::detail
