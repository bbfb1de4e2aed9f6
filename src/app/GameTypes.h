#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Every component and asset class of the game folders, for the content loader: one
// registration function per folder, called in layer order.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace hw
