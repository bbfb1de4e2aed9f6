#include "core/VictoryPanelEvent.h"

namespace hw {

HW_DEFINE_ASSET(VictoryPanelEvent)

}  // namespace hw
