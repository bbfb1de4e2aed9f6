/*
 * Puts the truck's asset class and component classes into the type registry, then hands the same
 * registry to the function that lists the input classes. Base and derived classes are added
 * separately, as with SkinTrigger, TreeSkinTrigger and RockSkinTrigger, so a new subclass gets a
 * line of its own.
 */
#include "truck/TruckTypes.h"

#include "core/TruckSpecs.h"
#include "truck/Blades.h"
#include "truck/Cargo.h"
#include "truck/Effects.h"
#include "truck/Input.h"
#include "truck/Movement.h"
#include "truck/Triggers.h"

namespace hw {

void RegisterTruckTypes(TypeRegistry& registry) {
  registry.AddAsset<TruckSpecs>();
  registry.AddComponent<TruckData>();
  registry.AddComponent<CarriageData>();
  registry.AddComponent<TruckMovement>();
  registry.AddComponent<CarriageMovement>();
  registry.AddComponent<WheelsController>();
  registry.AddComponent<TruckCameraPos>();
  registry.AddComponent<HeightManager>();
  registry.AddComponent<HeightManager1>();
  registry.AddComponent<CarController>();
  registry.AddComponent<CarriageTrigger>();
  registry.AddComponent<BuildingTrigger>();
  registry.AddComponent<SkinTrigger>();
  registry.AddComponent<TreeSkinTrigger>();
  registry.AddComponent<RockSkinTrigger>();
  registry.AddComponent<BoundingTrigger>();
  registry.AddComponent<TriggerManager>();
  registry.AddComponent<ObstacleTrigger>();
  registry.AddComponent<ObstaclesManager>();
  registry.AddComponent<WoodBlade>();
  registry.AddComponent<RocksBlade>();
  registry.AddComponent<TruckShaker>();
  registry.AddComponent<TruckSmokeManager>();
  registry.AddComponent<WheelsParticles>();
  registry.AddComponent<PlayArea>();
  registry.AddComponent<GroundSolid>();
  // The input classes are listed in their own function, so an input type is added there and not
  // above.
  RegisterInputTypes(registry);
}

}  // namespace hw
