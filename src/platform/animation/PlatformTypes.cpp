/*
 * Fills one type registry by passing it to the physics, render, UI and animation modules in turn.
 */
#include "platform/animation/PlatformTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace hw {

void RegisterPlatformTypes(TypeRegistry& registry) {
  RegisterPhysicsTypes(registry);
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterAnimationTypes(registry);
}

}  // namespace hw
