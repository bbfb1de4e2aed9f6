#include "truck/CarriageData.h"

namespace hw {

HW_DEFINE_COMPONENT(CarriageData)

}  // namespace hw
