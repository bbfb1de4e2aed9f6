#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Every component and asset class of flow/, for the content loader.
void RegisterFlowTypes(TypeRegistry& registry);

}  // namespace hw
