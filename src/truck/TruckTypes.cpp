/*
 * Makes the truck classes known to the type registry in one call, so that content can refer to
 * them. TruckSpecs goes in as an asset and the rest as components, while the input classes are
 * added through their own function.
 */
#include "truck/TruckTypes.h"

#include "truck/BoundingTrigger.h"
#include "truck/CarController.h"
#include "truck/CarriageData.h"
#include "truck/CarriageTrigger.h"
#include "truck/HeightManager.h"
#include "truck/InputTypes.h"
#include "truck/ObstacleTrigger.h"
#include "truck/ObstaclesManager.h"
#include "truck/PlayArea.h"
#include "truck/RocksBlade.h"
#include "truck/SkinTrigger.h"
#include "truck/TriggerManager.h"
#include "truck/TruckCameraPos.h"
#include "truck/TruckData.h"
#include "truck/TruckMovement.h"
#include "truck/TruckShaker.h"
#include "truck/TruckSmokeManager.h"
#include "truck/TruckSpecs.h"
#include "truck/WheelsController.h"
#include "truck/WheelsParticles.h"
#include "truck/WoodBlade.h"

namespace hw {

// A new component class needs a line here as well as its HW_DEFINE_COMPONENT.
void RegisterTruckTypes(TypeRegistry& registry) {
  registry.AddAsset<TruckSpecs>();
  registry.AddComponent<TruckData>();
  registry.AddComponent<CarriageData>();
  registry.AddComponent<TruckMovement>();
  // A derived class is registered in its own right even when it adds no members, as here; the
  // entry for TruckMovement does not cover it.
  registry.AddComponent<CarriageMovement>();
  registry.AddComponent<WheelsController>();
  registry.AddComponent<TruckCameraPos>();
  registry.AddComponent<HeightManager>();
  registry.AddComponent<HeightManager1>();
  registry.AddComponent<CarController>();
  registry.AddComponent<CarriageTrigger>();
  // Some classes, such as this one and the tree and rock skin triggers, have no header named after
  // them in the list above and come in with a related one.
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
  RegisterInputTypes(registry);
}

}  // namespace hw
