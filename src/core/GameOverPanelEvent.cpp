#include "core/GameOverPanelEvent.h"

namespace hw {

HW_DEFINE_ASSET(GameOverPanelEvent)

}  // namespace hw
