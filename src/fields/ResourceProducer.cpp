/*
 * Turns completed cuts into pieces in a truck. Awake subscribes to the source, and each finished
 * cut then brings the truck that made it to OnCutFinished, which passes it on with the template to
 * LoadPieces. LoadPieces and CheckPiece are free functions because ManualBuildingMaterialProducer
 * uses them too.
 */
#include "fields/ResourceProducer.h"

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_COMPONENT(ResourceProducer)
HW_DEFINE_COMPONENT(WoodsBunch)
HW_DEFINE_COMPONENT(StonesBunch)

int LoadPieces(CarriageData& truck, BuildingMaterial& piece, int count, const glm::vec3& at,
               Transform& parent) {
  GameObject& prefab = piece.gameObject();
  prefab.SetActive(false);
  Scene& scene = parent.gameObject().GetScene();
  int loaded = 0;
  // A count of zero or less skips the loop, so AddUI is not called and the result is 0.
  while (loaded < count) {
    GameObject& copy = scene.Instantiate(prefab, at, glm::quat(1, 0, 0, 0), &parent);
    auto* material = copy.GetComponent<BuildingMaterial>();
    // The null test comes first, so the truck is offered only a real piece. With count 5 and the
    // third copy refused, that copy is destroyed, two pieces stay, AddUI gets 2 and 2 is returned.
    if (!material || !truck.LoadBuildingMaterial(material)) {
      scene.Destroy(copy);
      break;
    }
    ++loaded;
  }
  if (loaded > 0) truck.AddUI(loaded);
  prefab.SetActive(true);
  return loaded;
}

void CheckPiece(const char* field, const BuildingMaterial* piece, const CarriageData* truck,
                std::vector<std::string>& problems) {
  if (!piece) {
    problems.push_back(std::string(field) + ": needs a piece template with a material kind");
    return;
  }
  // Without a truck the piece's own size serves as the limit, so only sizes below 1 are reported.
  // With stackCellsCount 4 a piece of 5 cells is reported; with no truck 5 > 5 is false and it
  // passes.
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
  // Without a source nothing is subscribed, and cuts load nothing through this producer.
  if (BuildingMaterialSource* source = materialSourceData)
    source->OnCutFinished += Bind(this, &ResourceProducer::OnCutFinished);
}

void ResourceProducer::OnCutFinished(CarriageData& carriage) {
  BuildingMaterial* piece = materialPrefab;
  if (!piece) return;
  const GameObject* at = spawnPosition;
  LoadPieces(carriage, *piece, count, (at ? at->transform() : transform()).Position(), transform());
}

}  // namespace hw
