/*
 * Holds only the definition macros for types without behaviour.
 */
#include "flow/InertTypes.h"

namespace hw {

HW_DEFINE_COMPONENT(uGUITools)
HW_DEFINE_COMPONENT(ScreenShot)
HW_DEFINE_COMPONENT(PlayerData)
HW_DEFINE_ASSET(GameStat)

}  // namespace hw
