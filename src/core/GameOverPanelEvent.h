#pragma once
#include "core/ManagedPanelEvent.h"

namespace hw {

// Opens and closes the game-over screen.
class GameOverPanelEvent : public ManagedPanelEvent<GameOverPanelEvent> {
  HW_ASSET(GameOverPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gameOverPanelEvent;
};

}  // namespace hw
