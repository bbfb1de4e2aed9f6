#pragma once
#include "platform/engine/TypeRegistry.h"

namespace hw {

// The driving-input components of truck/ (InputManager, JoyPad), for the content loader.
// Called once, from RegisterTruckTypes.
void RegisterInputTypes(TypeRegistry& registry);

}  // namespace hw
