#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Every component and asset class of buildings/, for the content loader.
void RegisterBuildingsTypes(TypeRegistry& registry);

}  // namespace hw
