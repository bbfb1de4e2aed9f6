#include "platform/TypeRegistry.h"

namespace hw {

void RegisterAnimationTypes(TypeRegistry& registry) {
  (void)registry;
}

}  // namespace hw
