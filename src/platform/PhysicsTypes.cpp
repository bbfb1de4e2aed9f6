#include "platform/TypeRegistry.h"

namespace hw {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  (void)registry;
}

}  // namespace hw
