/*
 * Hands the buildings' concrete component classes to the caller's registry in one pass; the
 * unlockable buildings and the upgrade panel go through AddComponentWithHandlers, the others
 * through plain AddComponent.
 */
#include "buildings/BuildingsTypes.h"

#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/Ship.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/Upgrade.h"
#include "core/BuildingMaterial.h"
#include "platform/content/HandlerTable.h"

namespace hw {

void RegisterBuildingsTypes(TypeRegistry& registry) {
  registry.AddComponent<WoodData>();
  registry.AddComponent<StoneBuildingMaterial>();
  registry.AddComponent<WoodPlankMaterial>();
  registry.AddComponent<BrickBuildingMaterial>();
  registry.AddComponent<Building>();

  // unlockable buildings
  AddComponentWithHandlers<CarpentryBuilding>(registry);
  AddComponentWithHandlers<BrickFactoryBuilding>(registry);
  AddComponentWithHandlers<UpgradeBuilding>(registry);
  AddComponentWithHandlers<UpgradeBuildingPanel>(registry);

  // factories
  registry.AddComponent<FactoryStack>();
  // The shared base FactoryBuilding is left out: it carries no HW_COMPONENT, so its two concrete
  // kinds are registered instead.
  registry.AddComponent<CarpentryFactory>();
  registry.AddComponent<BrickFactory>();

  registry.AddComponent<Ship>();
}

}  // namespace hw
