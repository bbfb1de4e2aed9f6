/*
 * Defines the asset type; raising and listening come from its bases.
 */
#include "core/GamePrepareToStartEvent.h"

#include "core/GameEventsManager.h"

namespace hw {

HW_DEFINE_ASSET(GamePrepareToStartEvent)

}  // namespace hw
