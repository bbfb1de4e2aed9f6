/*
 * Enters core's value and event classes in the type registry, assets through AddAsset and scene
 * components through AddComponent.
 */
#include "core/CoreTypes.h"

#include "core/Events.h"
#include "core/Panels.h"
#include "core/Values.h"

namespace hw {

// A new event or value class needs its own line here. GameEventBase and GameEvent have none
// because they leave RunOnce pure, so no object of them can be created.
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
