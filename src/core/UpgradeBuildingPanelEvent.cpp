/*
 * Defines the upgrade panel event's asset type; ManagedPanelEvent supplies its operations.
 */
#include "core/UpgradeBuildingPanelEvent.h"

namespace hw {

HW_DEFINE_ASSET(UpgradeBuildingPanelEvent)

}  // namespace hw
