#include "buildings/BuildingsTypes.h"

#include "buildings/Building.h"
#include "buildings/BuildingMaterial.h"

namespace hw {

void RegisterBuildingsTypes(TypeRegistry& registry) {
  registry.AddComponent<WoodData>();
  registry.AddComponent<StoneBuildingMaterial>();
  registry.AddComponent<WoodPlankMaterial>();
  registry.AddComponent<BrickBuildingMaterial>();
  registry.AddComponent<Building>();
}

}  // namespace hw
