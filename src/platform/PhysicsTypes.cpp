#include "platform/BoxCollider.h"
#include "platform/KinematicBody.h"
#include "platform/SphereCollider.h"
#include "platform/TypeRegistry.h"

namespace hw {

// Collider itself is abstract and not listed: content names a box or a sphere.
void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.AddComponent<BoxCollider>();
  registry.AddComponent<SphereCollider>();
  registry.AddComponent<KinematicBody>();
}

}  // namespace hw
