#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// Every component and asset class of tutorials/, for the content loader.
void RegisterTutorialsTypes(TypeRegistry& registry);

}  // namespace hw
