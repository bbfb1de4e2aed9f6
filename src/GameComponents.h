#pragma once
#include "platform/TypeRegistry.h"

namespace hw {

// Every component and asset class of the game folders, for the content loader.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace hw
