#pragma once

namespace hw {

class TypeRegistry;

// The animation module's component and asset classes: animators, animation players, clips,
// controllers and timelines.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace hw
