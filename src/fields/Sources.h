#pragma once
// Resource fields: the areas (ResourcesAreaData and its kinds), the sources in them (trees
// and rocks: BuildingMaterialSource) and what loads their pieces into the truck (ResourceProducer,
// ManualBuildingMaterialProducer).
#include <string>

#include "core/BuildingMaterial.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw {

class Collider;

// A jungle or rock area: the trigger volume `boundingTrigger` tells whether the truck is inside,
// and the area's sources regrow only while it is outside (`CanGrow`).
//
// The handlers subscribe when the area is created. Every report of the volume (once per truck
// collider: enter, each physics step's stay, exit) sets CanGrow (false on enter and stay, true
// on exit) and calls the truck's matching OnJungle* hook. The truck is remembered from the
// first report whose collider has a CarriageData on its object or a parent, and never changes
// after; a report that comes before any truck was remembered and whose collider carries none
// is ignored and leaves CanGrow as it is. So when one of several truck colliders leaves while
// another stays inside, CanGrow is true until the next stay report of the one inside.
class ResourcesAreaData : public Component {
  HW_COMPONENT(ResourcesAreaData)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;

  bool CanGrow() const { return canGrow; }

  // designer-set, in the order the game's design lists them
  Ref<BoundingTrigger> boundingTrigger;
  Ref<GameObject> tutorialArrowPos;  // where a tutorial's arrow points at the area
  Ref<CarriageData> carriage;        // remembered from the first report
  bool choosedForTutorial = false;   // the jungle the tree-mining tutorial points at

 private:
  // The remembered truck, found on `other` when none is remembered yet; null: ignore the report.
  CarriageData* Remember(Collider& other);
  void OnEnter(Collider& other);
  void OnStay(Collider& other);
  void OnExit(Collider& other);

  bool canGrow = true;
};

// An area of trees.
class JungleData : public ResourcesAreaData {
  HW_COMPONENT(JungleData)
};

// An area of rocks.
class RocksAreaData : public ResourcesAreaData {
  HW_COMPONENT(RocksAreaData)
};

// Markers content may name; no fields, no behaviour.
class JungleGenerator : public Component {
  HW_COMPONENT(JungleGenerator)
};
class RocksGenerator : public Component {
  HW_COMPONENT(RocksGenerator)
};

// One tree or rock that can be cut. It knows neither its skin nor its producer: the skin
// (BuildingMaterialSourceSkin) writes IsCutting and raises OnCutFinished; the producer and the
// rock shaker subscribe to OnCutFinished when they are created; the shakers read IsCutting.
//
// A source without an area grows back as if its area always allowed it; content check names
// such a source in a scene (a template leaves the area to the scenes that place it).
class BuildingMaterialSource : public Component, public ContentCheck {
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;

  // The area's CanGrow; true without an area.
  bool AreaAllowsGrowth() const;

  Ref<ResourcesAreaData> resourcesAreaData;  // the area that gates regrowth
  bool IsCutting = false;                    // the blade is cutting this source now
  Event<CarriageData&> OnCutFinished;        // once per completed cut, with the truck
};

class TreeData : public BuildingMaterialSource {
  HW_COMPONENT(TreeData)
};

class RockData : public BuildingMaterialSource {
  HW_COMPONENT(RockData)
};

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
