/*
 * Loads the scene's value assets at its start and drops their listeners at its end. Awake gathers
 * the assigned fields into dataSources, and OnDestroy walks that same list. The values themselves
 * stay loaded between scenes.
 */
#include "core/GameResourceManager.h"

#include "core/Cash.h"
#include "core/GroundMaterial.h"
#include "core/LevelNumber.h"
#include "core/RealLevelNumber.h"
#include "core/StockCounters.h"
#include "platform/content/Reflect.h"
#include "truck/TruckSpecs.h"

namespace hw {

HW_DEFINE_COMPONENT(GameResourceManager)

GameResourceManager* GameResourceManager::instance = nullptr;

void GameResourceManager::Reflect(Fields& fields) {
  fields("bricks", bricks);
  fields("cash", cash);
  fields("groundMaterial", groundMaterial);
  fields("levelNumber", levelNumber);
  fields("realLevelNumber", realLevelNumber);
  fields("stones", stones);
  fields("truckSpecs", truckSpecs);
  fields("woodPlanks", woodPlanks);
  fields("woods", woods);
  fields("playerSkinsHolder", playerSkinsHolder);
}

void GameResourceManager::Awake() {
  // Set before the loop because a value that calls Prefs or GetLog while loading finds the game
  // through this pointer.
  instance = this;
  dataSources.clear();
  GameResource* const inOrder[] = {
      bricks, cash,       groundMaterial, levelNumber, realLevelNumber,
      stones, truckSpecs, woodPlanks,     woods,       playerSkinsHolder};
  for (GameResource* value : inOrder) {
    // Unassigned fields are left out here, so OnDestroy needs no null check.
    if (!value) continue;
    dataSources.push_back(value);
    value->OnAwake();
  }
}

void GameResourceManager::OnDestroy() {
  for (GameResource* value : dataSources) value->ClearEvents();
  if (instance == this) instance = nullptr;
}

Cash* GameResourceManager::GetCash() {
  return instance ? instance->cash : nullptr;
}

}  // namespace hw
