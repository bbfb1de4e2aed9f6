/*
 * Hands the game's own classes to a type registry through a single function that keeps no state
 * and makes no other calls. Each class goes in either as an asset or as a component, chosen by the
 * template call that names it. The headers from several game folders are included because each
 * class is named here as a template argument.
 */
#include "GameComponents.h"

#include "buildings/Building.h"
#include "buildings/BuildingMaterial.h"
#include "core/Cash.h"
#include "core/GameEventCollector.h"
#include "core/GameEventsManager.h"
#include "core/GameOverEvent.h"
#include "core/GameOverPanelEvent.h"
#include "core/GamePrepareToOverEvent.h"
#include "core/GamePrepareToStartEvent.h"
#include "core/GamePrepareToVictoryEvent.h"
#include "core/GameResourceManager.h"
#include "core/GameStartEvent.h"
#include "core/GroundMaterial.h"
#include "core/GroundMaterialManager.h"
#include "core/LevelNumber.h"
#include "core/RealLevelNumber.h"
#include "core/ReviveEvent.h"
#include "core/StockCounters.h"
#include "core/UpgradeBuildingPanelEvent.h"
#include "core/VictoryEvent.h"
#include "core/VictoryPanelEvent.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Loading.h"
#include "flow/SceneList.h"
#include "truck/TruckSpecs.h"

namespace hw {

// Nothing is discovered automatically: a new class needs its own call here and its header included
// above. The registry stays the caller's; it is only borrowed for the length of the call.
void RegisterGameTypes(TypeRegistry& registry) {
  // core: values
  registry.AddAsset<Cash>();
  registry.AddAsset<RealLevelNumber>();
  registry.AddAsset<LevelNumber>();
  registry.AddAsset<Woods>();
  registry.AddAsset<Stones>();
  registry.AddAsset<WoodPlanks>();
  registry.AddAsset<Bricks>();
  registry.AddAsset<GroundMaterial>();
  // Grouped by folder, not by sort: these two managers are components although the values around
  // them are assets, so check the call used when adding beside them.
  registry.AddComponent<GameResourceManager>();
  registry.AddComponent<GroundMaterialManager>();
  // core: events
  registry.AddAsset<GameStartEvent>();
  registry.AddAsset<GamePrepareToVictoryEvent>();
  registry.AddAsset<VictoryEvent>();
  registry.AddAsset<GamePrepareToOverEvent>();
  registry.AddAsset<GameOverEvent>();
  registry.AddAsset<GamePrepareToStartEvent>();
  registry.AddAsset<ReviveEvent>();
  registry.AddAsset<VictoryPanelEvent>();
  registry.AddAsset<GameOverPanelEvent>();
  registry.AddAsset<UpgradeBuildingPanelEvent>();
  registry.AddComponent<GameEventsManager>();
  registry.AddComponent<GameEventCollector>();
  // flow
  registry.AddAsset<SceneList>();
  registry.AddComponent<Loading>();
  registry.AddComponent<LevelManager>();
  registry.AddComponent<GameManager>();
  // truck
  registry.AddAsset<TruckSpecs>();
  // buildings
  registry.AddComponent<WoodData>();
  // The building materials are registered one by one, under their concrete classes.
  registry.AddComponent<StoneBuildingMaterial>();
  registry.AddComponent<WoodPlankMaterial>();
  registry.AddComponent<BrickBuildingMaterial>();
  registry.AddComponent<Building>();
}

}  // namespace hw
