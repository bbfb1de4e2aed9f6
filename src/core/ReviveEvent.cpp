/*
 * Defines the revive event's asset type; raising and registering come from ManagedGameEvent.
 */
#include "core/ReviveEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(ReviveEvent)

}  // namespace hw
