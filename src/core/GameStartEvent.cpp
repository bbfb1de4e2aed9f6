/*
 * Defines the start event's asset type; raising and registering come from ManagedGameEvent.
 */
#include "core/GameStartEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(GameStartEvent)

}  // namespace hw
