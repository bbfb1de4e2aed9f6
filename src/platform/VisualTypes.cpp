#include "platform/TypeRegistry.h"

namespace hw {

void RegisterVisualTypes(TypeRegistry& registry) {
  (void)registry;
}

}  // namespace hw
