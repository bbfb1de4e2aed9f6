#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Every component and asset class of skins/, for the content loader.
void RegisterSkinsTypes(TypeRegistry& registry);

}  // namespace hw
