#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Every component and asset class of fields/, for the content loader.
void RegisterFieldsTypes(TypeRegistry& registry);

}  // namespace hw
