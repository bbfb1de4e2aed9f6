/*
 * Raises the loss event first, then opens the game-over panel through its own event.
 */
#include "core/GameOverEvent.h"

#include "core/GameEventsManager.h"
#include "core/GameOverPanelEvent.h"

namespace hw {

HW_DEFINE_ASSET(GameOverEvent)

void GameOverEvent::Invoke() {
  ManagedGameEvent::Invoke();
  GameOverPanelEvent::ShowPanel();
}

}  // namespace hw
