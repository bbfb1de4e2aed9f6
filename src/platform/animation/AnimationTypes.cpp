/*
 * Enters the module's classes in the type registry; the two components go through
 * AddComponentWithHandlers, as each also has a RegisterHandlers for calls by name, while the
 * assets use plain AddAsset.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Timeline.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/TypeRegistry.h"

namespace hw {

void RegisterAnimationTypes(TypeRegistry& registry) {
  AddComponentWithHandlers<Animator>(registry);
  AddComponentWithHandlers<AnimationPlayer>(registry);
  registry.AddAsset<AnimationClip>();
  registry.AddAsset<AnimatorController>();
  registry.AddAsset<Timeline>();
}

}  // namespace hw
