/*
 * Defines the level's panel event assets; ManagedPanelEvent supplies their operations.
 */
#include "core/PanelEvents.h"

namespace hw {

HW_DEFINE_ASSET(VictoryPanelEvent)
HW_DEFINE_ASSET(GameOverPanelEvent)
HW_DEFINE_ASSET(UpgradeBuildingPanelEvent)

}  // namespace hw
