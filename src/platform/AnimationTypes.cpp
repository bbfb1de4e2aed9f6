/*
 * Enters the animation components and assets in the type registry, the components through the
 * variant that also takes in their handlers.
 */
#include "platform/AnimationClip.h"
#include "platform/AnimationPlayer.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/HandlerTable.h"
#include "platform/TypeRegistry.h"

namespace hw {

void RegisterAnimationTypes(TypeRegistry& registry) {
  AddComponentWithHandlers<Animator>(registry);
  AddComponentWithHandlers<AnimationPlayer>(registry);
  registry.AddAsset<AnimationClip>();
  registry.AddAsset<AnimatorController>();
}

}  // namespace hw
