/*
 * Registers the component classes of the fields with the type registry, so that content can create
 * them.
 */
#include "fields/FieldsTypes.h"

#include "fields/SourceSkins.h"
#include "fields/Sources.h"
#include "platform/content/HandlerTable.h"

namespace hw {

void RegisterFieldsTypes(TypeRegistry& registry) {
  // areas and sources
  registry.AddComponent<ResourcesAreaData>();
  registry.AddComponent<JungleData>();
  registry.AddComponent<RocksAreaData>();
  registry.AddComponent<JungleGenerator>();
  registry.AddComponent<RocksGenerator>();
  // Only the concrete sources are registered; their shared base BuildingMaterialSource is left
  // out, so a new kind of source needs its own line here.
  registry.AddComponent<TreeData>();
  registry.AddComponent<RockData>();

  // skins and their looks
  registry.AddComponent<TreeSkinNormal>();
  registry.AddComponent<RockSkin1>();
  registry.AddComponent<TreeSkinManager>();
  registry.AddComponent<TreeShaker>();
  registry.AddComponent<RockShaker>();
  registry.AddComponent<TreeDropSpeedManager>();

  // producers
  registry.AddComponent<ResourceProducer>();
  registry.AddComponent<WoodsBunch>();
  registry.AddComponent<StonesBunch>();
  // This class also has a RegisterHandlers function, hence the different call: its
  // "ProduceMaterial" handler is reached by name.
  AddComponentWithHandlers<ManualBuildingMaterialProducer>(registry);
}

}  // namespace hw
