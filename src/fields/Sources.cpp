/*
 * Decides when cut trees and rocks may regrow, and moves what a cut yields into the truck. An area
 * turns the reports of its trigger volume into one flag, which a source reads to answer the
 * waiting skin. In the other direction the skin raises the source's OnCutFinished, and the
 * producers subscribed in Awake load pieces into the truck that made the cut. Another producer
 * works without a cut, loading a template picked by the name of its material kind.
 */
#include "fields/Sources.h"

#include "platform/content/HandlerTable.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"

namespace hw {

HW_DEFINE_COMPONENT(ResourcesAreaData)
HW_DEFINE_COMPONENT(JungleData)
HW_DEFINE_COMPONENT(RocksAreaData)
HW_DEFINE_COMPONENT(JungleGenerator)
HW_DEFINE_COMPONENT(RocksGenerator)

void ResourcesAreaData::Reflect(Fields& fields) {
  fields("boundingTrigger", boundingTrigger);
  fields("tutorialArrowPos", tutorialArrowPos);
  fields("carriage", carriage);
  fields("CanGrow", canGrow);
  fields("choosedForTutorial", choosedForTutorial);
}

void ResourcesAreaData::Awake() {
  BoundingTrigger* trigger = boundingTrigger;
  // Without a volume canGrow is left as it is, true by default, so nothing holds regrowth back.
  if (!trigger) return;
  trigger->OnCarriageEnter += Bind(this, &ResourcesAreaData::OnEnter);
  trigger->OnCarriageStay += Bind(this, &ResourcesAreaData::OnStay);
  trigger->OnCarriageExit += Bind(this, &ResourcesAreaData::OnExit);
}

CarriageData* ResourcesAreaData::Remember(Collider& other) {
  // `carriage` is also a reflected field: a truck already set there is kept and the colliders are
  // not searched.
  if (!carriage) carriage = other.gameObject().GetComponentInParent<CarriageData>();
  return carriage;
}

void ResourcesAreaData::OnEnter(Collider& other) {
  CarriageData* truck = Remember(other);
  if (!truck) return;
  canGrow = false;
  truck->OnJungleEnter();
}

void ResourcesAreaData::OnStay(Collider& other) {
  CarriageData* truck = Remember(other);
  if (!truck) return;
  // No count of colliders is kept, so this repeated write is what corrects the flag after one of
  // several has left.
  canGrow = false;
  truck->OnJungleStay();
}

void ResourcesAreaData::OnExit(Collider& other) {
  CarriageData* truck = Remember(other);
  if (!truck) return;
  canGrow = true;
  truck->OnJungleExit();
}

HW_DEFINE_COMPONENT(TreeData)
HW_DEFINE_COMPONENT(RockData)

namespace {
// The content loader keeps templates in a scene of this name that never goes live.
constexpr const char* kTemplateStore = "templates";
}  // namespace

void BuildingMaterialSource::Reflect(Fields& fields) {
  fields("resourcesAreaData", resourcesAreaData);
  fields("IsCutting", IsCutting);
}

void BuildingMaterialSource::CheckContent(std::vector<std::string>& problems) const {
  const Scene& scene = gameObject().GetScene();
  // Only a source without an area in a scene that is neither live nor the template store is
  // reported; a template is not in a level yet.
  if (resourcesAreaData || scene.Live() || scene.Name() == kTemplateStore) return;
  problems.push_back(
      "resourcesAreaData: a source placed in a level needs its area (it would regrow while the "
      "truck is inside it)");
}

bool BuildingMaterialSource::AreaAllowsGrowth() const {
  const ResourcesAreaData* area = resourcesAreaData;
  // No area counts as allowed, so the wait in Grow then runs without pauses.
  return !area || area->CanGrow();
}

HW_DEFINE_COMPONENT(ResourceProducer)
HW_DEFINE_COMPONENT(WoodsBunch)
HW_DEFINE_COMPONENT(StonesBunch)

void CheckPiece(const char* field, const BuildingMaterial* piece, const CarriageData* truck,
                std::vector<std::string>& problems) {
  if (!piece) {
    problems.push_back(std::string(field) + ": needs a piece template with a material kind");
    return;
  }
  // With no truck the limit is the piece's own size, so only the lower bound can fail: 5 cells
  // pass, 0 are reported. For a truck of 4 cells, 5 are reported too.
  const int most = truck ? truck->stackCellsCount : piece->requiredCells;
  if (piece->requiredCells < 1 || piece->requiredCells > most)
    problems.push_back(std::string(field) + ": the piece takes " +
                       std::to_string(piece->requiredCells) +
                       " cells; the truck's columns take 1 to " + std::to_string(most));
}

void ResourceProducer::Reflect(Fields& fields) {
  fields("materialSourceData", materialSourceData);
  fields("materialPrefab", materialPrefab);
  fields("spawnPosition", spawnPosition);
  fields("count", count);
}

void ResourceProducer::CheckContent(std::vector<std::string>& problems) const {
  CheckPiece("materialPrefab", materialPrefab,
             gameObject().GetScene().FindObjectOfType<CarriageData>(true), problems);
}

void ResourceProducer::Awake() {
  if (BuildingMaterialSource* source = materialSourceData)
    source->OnCutFinished += Bind(this, &ResourceProducer::OnCutFinished);
}

void ResourceProducer::OnCutFinished(CarriageData& carriage) {
  BuildingMaterial* piece = materialPrefab;
  if (!piece) return;
  const GameObject* at = spawnPosition;
  // The spawn point gives only the position; this object is passed as the parent either way. The
  // result is not read, so a full truck does not undo the cut.
  carriage.LoadPieces(*piece, count, (at ? at->transform() : transform()).Position(), &transform());
}

HW_DEFINE_COMPONENT(ManualBuildingMaterialProducer)

void ManualBuildingMaterialProducer::RegisterHandlers(HandlerTable& table) {
  // The table's name is ProduceMaterial, but the method behind it is ProduceMaterialOfKind, which
  // takes the kind as text.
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
  // The same lookup as in Awake, so the check measures against the truck that will be loaded.
  const CarriageData* truck = gameObject().GetComponent<CarriageData>();
  const std::pair<const char*, const Ref<BuildingMaterial>*> prefabs[] = {
      {"woodPrefab", &woodPrefab},
      {"stonePrefab", &stonePrefab},
      {"brickPrefab", &brickPrefab},
      {"woodPlankPrefab", &woodPlankPrefab}};
  for (const auto& [field, prefab] : prefabs)
    if (*prefab) CheckPiece(field, *prefab, truck, problems);
}

void ManualBuildingMaterialProducer::Awake() {
  // Replaces whatever content put in the field; without a truck on this object it becomes null and
  // ProduceMaterial returns 0.
  carriage = gameObject().GetComponent<CarriageData>();
}

int ManualBuildingMaterialProducer::ProduceMaterial(BuildingMaterial* prefab) {
  CarriageData* truck = carriage;
  if (!truck || !prefab) return 0;
  const GameObject* at = spawnPosition;
  return truck->LoadPieces(*prefab, count, (at ? at->transform() : transform()).Position(),
                           &transform());
}

void ManualBuildingMaterialProducer::ProduceMaterialOfKind(const std::string& materialType) {
  for (BuildingMaterial* prefab :
       {woodPrefab.get(), stonePrefab.get(), brickPrefab.get(), woodPlankPrefab.get()})
    if (prefab && materialType == prefab->MaterialType()) {
      // The first match in the listed order wins, and the return follows even when nothing was
      // loaded, so the log line below is reached only for a kind without a template.
      ProduceMaterial(prefab);
      return;
    }
  game().GetLog().Line(gameObject().Path() + ": ManualBuildingMaterialProducer: no template of '" +
                       materialType + "'");
}

}  // namespace hw
