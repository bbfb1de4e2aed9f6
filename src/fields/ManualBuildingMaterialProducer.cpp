/*
 * Loads pieces into the truck this component sits on when a material key is asked for.
 * ProduceMaterialOfKind picks the template whose kind matches and hands it to ProduceMaterial,
 * which settles the spawn point and leaves the copying to LoadPieces. Awake has to run first,
 * because a request without a known CarriageData loads nothing.
 */
#include "fields/ManualBuildingMaterialProducer.h"

#include "fields/ResourceProducer.h"
#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(ManualBuildingMaterialProducer)

void ManualBuildingMaterialProducer::RegisterHandlers(HandlerTable& table) {
  // The content name is bound to ProduceMaterialOfKind, which takes a string, and not to the
  // method called ProduceMaterial, which takes a template.
  table.Add<ManualBuildingMaterialProducer>("ProduceMaterial",
                                            &ManualBuildingMaterialProducer::ProduceMaterialOfKind);
}

void ManualBuildingMaterialProducer::Reflect(Fields& fields) {
  fields("woodPrefab", woodPrefab);
  fields("stonePrefab", stonePrefab);
  fields("brickPrefab", brickPrefab);
  fields("woodPlankPrefab", woodPlankPrefab);
  fields("anim", anim);
  fields("spawnPosition", spawnPosition);
  fields("count", count);
  fields("carriage", carriage);
}

void ManualBuildingMaterialProducer::CheckContent(std::vector<std::string>& problems) const {
  // Looked up on the object because carriage is filled only in Awake, which this check does not
  // rely on.
  const CarriageData* truck = gameObject().GetComponent<CarriageData>();
  const std::pair<const char*, const Ref<BuildingMaterial>*> prefabs[] = {
      {"woodPrefab", &woodPrefab},
      {"stonePrefab", &stonePrefab},
      {"brickPrefab", &brickPrefab},
      {"woodPlankPrefab", &woodPlankPrefab}};
  // Unset templates are skipped here, since CheckPiece would report a null one as a problem.
  for (const auto& [field, prefab] : prefabs)
    if (*prefab) CheckPiece(field, *prefab, truck, problems);
}

void ManualBuildingMaterialProducer::Awake() {
  carriage = gameObject().GetComponent<CarriageData>();
}

int ManualBuildingMaterialProducer::ProduceMaterial(BuildingMaterial* prefab) {
  CarriageData* truck = carriage;
  if (!truck || !prefab) return 0;
  const GameObject* at = spawnPosition;
  return LoadPieces(*truck, *prefab, count, (at ? at->transform() : transform()).Position(),
                    transform());
}

void ManualBuildingMaterialProducer::ProduceMaterialOfKind(const std::string& materialType) {
  // The key is compared with the template's own kind, not the field name, and the first match in
  // this order wins.
  for (BuildingMaterial* prefab :
       {woodPrefab.get(), stonePrefab.get(), brickPrefab.get(), woodPlankPrefab.get()})
    if (prefab && materialType == prefab->MaterialType()) {
      // The number loaded is dropped, so a truck that takes nothing is not logged; only an
      // unmatched key is.
      ProduceMaterial(prefab);
      return;
    }
  game().GetLog().Line(gameObject().Path() + ": ManualBuildingMaterialProducer: no template of '" +
                       materialType + "'");
}

}  // namespace hw
