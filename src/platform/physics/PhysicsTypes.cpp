#include "platform/physics/PhysicsTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelBody.h"

namespace hw {

// Collider itself is abstract and not listed: content names a box or a sphere.
void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.AddComponent<BoxCollider>();
  registry.AddComponent<SphereCollider>();
  registry.AddComponent<KinematicBody>();
  registry.AddComponent<WheelBody>();
}

}  // namespace hw
