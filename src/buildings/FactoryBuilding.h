#pragma once
#include <vector>

#include "buildings/BuildingMaterial.h"
#include "buildings/FactoryStack.h"
#include "buildings/TaskableBuilding.h"
#include "buildings/ZoneOccupancy.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "truck/CarriageTrigger.h"

namespace hw {

class AudioClip;

// A factory: takes pieces of its input kind off the truck into `inputStack`, turns one into a
// piece of `outputMaterial` in `outputStack` every kProductionStep seconds (last loaded first),
// and hands the products back to the truck at most one per kReleaseStep seconds (last made
// first). Each zone counts the truck's colliders inside it and works from an enter while the
// house (`taskableBuilding`) is unlocked until the truck's last collider has left; a truck
// already in a zone when the house unlocks counts from the next entry of one of its colliders.
// The first entry into the loading zone of the unlocked factory in a level plays
// `firstEnterAudioClip`.
//
// Three sequences run from creation to the end of the level: loading (one piece in flight at
// a time, kFlightDuration each), production and release. A refused product goes back on top
// and is offered again. A flying input piece lands in the cell of the number of pieces resting
// at its landing, so a cell freed by production meanwhile is not handed out twice. Nothing is
// stored: every level starts with empty grids. Without a truck in the scene the factory only
// produces from what it holds.
class FactoryBuilding : public Component {
 public:
  static constexpr float kFlightHeight = 40.0f;   // along the input stack's local y
  static constexpr float kFlightDuration = 0.1f;  // seconds per input piece
  static constexpr float kProductionStep = 1.0f;  // seconds per product
  static constexpr float kReleaseStep = 0.1f;     // seconds between two offers to the truck

  void Reflect(Fields& fields) override;
  void Awake() override;

  // queries
  int LoadedMaterialsCount() const { return static_cast<int>(loadedMaterials.size()); }
  int ProducedMaterialsCount() const { return static_cast<int>(producedMaterials.size()); }
  bool IsLoading() const { return isLoading; }
  bool IsReleasing() const { return isReleasing; }
  const std::vector<Ref<BuildingMaterial>>& LoadedMaterials() const { return loadedMaterials; }
  const std::vector<Ref<BuildingMaterial>>& ProducedMaterials() const { return producedMaterials; }

  // zones, once per collider of the truck (the carriage passed in is not used: the factory
  // works with the one it found)
  void OnCarriageEnter(CarriageData& truck);
  void OnCarriageExit(CarriageData& truck);
  void OnReleaseEnter(CarriageData& truck);
  void OnReleaseExit(CarriageData& truck);

  // sequences
  Sequence _LoadMaterials();
  Sequence ProduceMaterials();
  Sequence ReleaseMaterials();
  Sequence LoadMaterialAnimation(Ref<BuildingMaterial> buildingMaterial,
                                 Ref<FactoryStack> targetStack, FactoryStack::Cell targetCell);

  // designer-set
  Ref<TaskableBuilding> taskableBuilding;  // the house: its IsUnlocked gates both zones
  Ref<CarriageTrigger> carriageTrigger;    // the loading zone
  Ref<CarriageTrigger> releaseTrigger;     // the release zone
  Ref<FactoryStack> inputStack;
  Ref<FactoryStack> outputStack;
  Ref<BuildingMaterial> outputMaterial;  // template of each product
  Ref<BuildingMaterial> inputMaterial;   // its kind is the input kind
  AudioClip* firstEnterAudioClip = nullptr;
  Ref<GameObject> tutorialArrowPos;
  Ref<GameObject> emptySign;  // shown while there is nothing to produce from

  Ref<CarriageData> carriage;  // the scene's truck, found when the factory is created
  bool firstEnter = true;

 private:
  bool HouseUnlocked() const;
  int remainedInputCapacity() const;
  int remainedOutputCapacity() const;
  bool canProduce() const { return !loadedMaterials.empty(); }
  void ProduceOne();
  void UpdateEmptySign();

  std::vector<Ref<BuildingMaterial>> loadedMaterials;    // resting in the input grid, last on top
  std::vector<Ref<BuildingMaterial>> producedMaterials;  // resting in the output grid
  ZoneOccupancy loadingZone;  // colliders of the truck in carriageTrigger, counted while locked too
  ZoneOccupancy releaseZone;  // the same for releaseTrigger
  bool isLoading = false;
  bool isReleasing = false;
};

// Wood logs in, wood planks out.
class CarpentryFactory : public FactoryBuilding {
  HW_COMPONENT(CarpentryFactory)
};

// Stones in, bricks out.
class BrickFactory : public FactoryBuilding {
  HW_COMPONENT(BrickFactory)
};

}  // namespace hw
