#include "fields/RockSkin.h"

namespace hw {

HW_DEFINE_COMPONENT(RockSkin1)

}  // namespace hw
