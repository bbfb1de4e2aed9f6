/*
 * Lists the concrete classes of core/ for the content loader: values and events go in as assets,
 * managers as components.
 */
#include "core/CoreTypes.h"

#include "core/Cash.h"
#include "core/GameEventCollector.h"
#include "core/GameEvents.h"
#include "core/GameEventsManager.h"
#include "core/GameResourceManager.h"
#include "core/GroundMaterial.h"
#include "core/GroundMaterialManager.h"
#include "core/LevelNumber.h"
#include "core/PanelEvents.h"
#include "core/RealLevelNumber.h"
#include "core/StockCounters.h"

namespace hw {

// A new concrete class in core/ needs its own line here. Abstract bases such as GameResource and
// GameEvent have none, because only their subclasses are created.
void RegisterCoreTypes(TypeRegistry& registry) {
  // values
  registry.AddAsset<Cash>();
  registry.AddAsset<RealLevelNumber>();
  registry.AddAsset<LevelNumber>();
  registry.AddAsset<Woods>();
  registry.AddAsset<Stones>();
  registry.AddAsset<WoodPlanks>();
  registry.AddAsset<Bricks>();
  registry.AddAsset<GroundMaterial>();
  // The managers live on scene objects, so they are components; the values and events they point
  // to are assets.
  registry.AddComponent<GameResourceManager>();
  registry.AddComponent<GroundMaterialManager>();
  // events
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
}

}  // namespace hw
