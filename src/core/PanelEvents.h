#pragma once
#include "core/ManagedPanelEvent.h"

namespace hw {

// The panel events of a level: each opens and closes one screen.

// Opens and closes the victory screen.
class VictoryPanelEvent : public ManagedPanelEvent<VictoryPanelEvent> {
  HW_ASSET(VictoryPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::victoryPanelEvent;
};

// Opens and closes the game-over screen.
class GameOverPanelEvent : public ManagedPanelEvent<GameOverPanelEvent> {
  HW_ASSET(GameOverPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::gameOverPanelEvent;
};

// Opens and closes the upgrade panel: shown when the truck enters the upgrade station or the
// station is unlocked, hidden when the truck leaves or the panel is closed.
class UpgradeBuildingPanelEvent : public ManagedPanelEvent<UpgradeBuildingPanelEvent> {
  HW_ASSET(UpgradeBuildingPanelEvent)
 public:
  static constexpr auto kManagerField = &GameEventsManager::upgradeBuildingPanelEvent;
};

}  // namespace hw
