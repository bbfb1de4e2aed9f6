/*
 * Raises the event, then opens the victory panel; a throw while raising skips the panel.
 */
#include "core/VictoryEvent.h"

#include "core/GameEventsManager.h"
#include "core/VictoryPanelEvent.h"

namespace hw {

HW_DEFINE_ASSET(VictoryEvent)

void VictoryEvent::Invoke() {
  ManagedGameEvent::Invoke();
  VictoryPanelEvent::ShowPanel();
}

}  // namespace hw
