#include "platform/engine/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"

namespace hw {

// Collider itself is abstract and not listed: content names a box or a sphere.
void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.AddComponent<BoxCollider>();
  registry.AddComponent<SphereCollider>();
  registry.AddComponent<KinematicBody>();
}

}  // namespace hw
