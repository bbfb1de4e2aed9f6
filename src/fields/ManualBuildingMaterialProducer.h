#pragma once
#include <string>

#include "buildings/BuildingMaterial.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "truck/CarriageData.h"

namespace hw {

class HandlerTable;

// On the truck: loads `count` pieces of a template into the truck on request (a control or an
// animation event of the scene; nothing in the game's own logic asks). The copies are children
// of the truck's object until the truck places them. The handler "ProduceMaterial" takes a
// material type key ("Wood", "Stone", "WoodPlank", "Brick") and uses that kind's template.
class ManualBuildingMaterialProducer : public Component, public ContentCheck {
  HW_COMPONENT(ManualBuildingMaterialProducer)
 public:
  static void RegisterHandlers(HandlerTable& table);
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  void Awake() override;

  // Loads `count` copies of `prefab`; the number loaded.
  int ProduceMaterial(BuildingMaterial* prefab);
  void ProduceMaterialOfKind(const std::string& materialType);

  // designer-set
  Ref<BuildingMaterial> woodPrefab;
  Ref<BuildingMaterial> stonePrefab;
  Ref<BuildingMaterial> brickPrefab;
  Ref<BuildingMaterial> woodPlankPrefab;
  Ref<Animator> anim;  // not read
  Ref<GameObject> spawnPosition;
  int count = 15;
  Ref<CarriageData> carriage;  // the CarriageData on this object, taken when created
};

}  // namespace hw
