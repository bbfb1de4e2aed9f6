#pragma once
#include "buildings/BuildingMaterial.h"
#include "fields/BuildingMaterialSource.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "truck/CarriageData.h"

namespace hw {

// Loads `count` copies of a piece template into a truck, the producers' way: the template is
// hidden while it is copied (so every copy starts hidden), each copy is created at `at` with no
// rotation under `parent` and offered to the truck; the first refused copy is destroyed and
// ends the batch; a batch of at least one piece closes with AddUI. The template is shown again
// whatever the outcome. Returns the number of pieces loaded.
int LoadPieces(CarriageData& truck, BuildingMaterial& piece, int count, const glm::vec3& at,
               Transform& parent);
// Content check of a piece template offered to `truck` (null: the truck is not known yet).
void CheckPiece(const char* field, const BuildingMaterial* piece, const CarriageData* truck,
                std::vector<std::string>& problems);

// Beside a tree or rock: every completed cut of `materialSourceData` loads `count` copies of
// `materialPrefab` into the truck that cut it (subscribed when created).
//
// Content check: the piece template must have a material kind and take 1 to stackCellsCount
// cells of the level's truck (a bigger piece would find no column and turn the truck full).
class ResourceProducer : public Component, public ContentCheck {
  HW_COMPONENT(ResourceProducer)
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  void Awake() override;

  void OnCutFinished(CarriageData& carriage);

  // designer-set
  Ref<BuildingMaterialSource> materialSourceData;
  Ref<BuildingMaterial> materialPrefab;  // a piece template
  Ref<GameObject> spawnPosition;         // where the copies are created (this object's without)
  int count = 1;
};

// A tree's producer of wood logs.
class WoodsBunch : public ResourceProducer {
  HW_COMPONENT(WoodsBunch)
};

// A rock's producer of stones.
class StonesBunch : public ResourceProducer {
  HW_COMPONENT(StonesBunch)
};

}  // namespace hw
