#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Every component and asset class of truck/, for the content loader.
void RegisterTruckTypes(TypeRegistry& registry);

}  // namespace hw
