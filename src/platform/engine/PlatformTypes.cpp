/*
 * Fills a caller's registry by passing it through three registration steps in turn.
 */
#include "platform/engine/TypeRegistry.h"

namespace hw {

void RegisterPlatformTypes(TypeRegistry& registry) {
  RegisterPhysicsTypes(registry);
  RegisterVisualTypes(registry);
  RegisterAnimationTypes(registry);
}

}  // namespace hw
