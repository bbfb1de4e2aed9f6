#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Every component and asset class of core/, for the content loader.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace hw
