/*
 * Adds the pointer reader and its on-screen pad to the registry, each with its named handlers.
 */
#include "truck/InputTypes.h"

#include "platform/content/HandlerTable.h"
#include "truck/InputManager.h"
#include "truck/JoyPad.h"

namespace hw {

void RegisterInputTypes(TypeRegistry& registry) {
  AddComponentWithHandlers<InputManager>(registry);
  AddComponentWithHandlers<JoyPad>(registry);
}

}  // namespace hw
