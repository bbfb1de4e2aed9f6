#pragma once

namespace hw {

class TypeRegistry;

// The physics module's component classes: colliders and bodies.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace hw
