/*
 * Ties each kind of cargo piece to its stock counter and lets content set and check the cells a
 * piece takes. The counter is looked up again at each StockCounter call, so a piece keeps no
 * pointer to one.
 */
#include "core/BuildingMaterial.h"

#include "core/Values.h"
#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(WoodData)
HW_DEFINE_COMPONENT(StoneBuildingMaterial)
HW_DEFINE_COMPONENT(WoodPlankMaterial)
HW_DEFINE_COMPONENT(BrickBuildingMaterial)

void BuildingMaterial::Reflect(Fields& fields) {
  fields("requiredCells", requiredCells);
}

// Reports the problem instead of throwing or correcting it: 0 or -2 adds one line naming the
// value, 1 adds nothing, and requiredCells stays as it was read.
void BuildingMaterial::CheckContent(std::vector<std::string>& problems) const {
  if (requiredCells < 1)
    problems.push_back("requiredCells: a piece takes at least 1 cell, got " +
                       std::to_string(requiredCells));
}

void BuildingMaterial::Awake() {
  OnAwake();
}

GameResourceOf<int>& WoodData::StockCounter() const {
  return GameResourceManager::Require(&GameResourceManager::woods, "WoodData.StockCounter");
}

GameResourceOf<int>& StoneBuildingMaterial::StockCounter() const {
  return GameResourceManager::Require(&GameResourceManager::stones,
                                      "StoneBuildingMaterial.StockCounter");
}

GameResourceOf<int>& WoodPlankMaterial::StockCounter() const {
  return GameResourceManager::Require(&GameResourceManager::woodPlanks,
                                      "WoodPlankMaterial.StockCounter");
}

GameResourceOf<int>& BrickBuildingMaterial::StockCounter() const {
  return GameResourceManager::Require(&GameResourceManager::bricks,
                                      "BrickBuildingMaterial.StockCounter");
}

}  // namespace hw
