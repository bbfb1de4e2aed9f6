#pragma once
// Factories: the stacks of pieces in and out (FactoryStack) and the factory that turns wood
// into planks and stone into bricks (FactoryBuilding, CarpentryFactory, BrickFactory).
#include <glm/glm.hpp>
#include <vector>

#include "buildings/TaskableBuilding.h"
#include "buildings/Yard.h"
#include "core/BuildingMaterial.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "truck/Triggers.h"

namespace hw {

// A grid of cells in its object's local space, handed out in the stored order and given back
// last-out-first-in by one counter. The cells are made at design time by CreateStack from
// cellSize, cellsCount and sp and stored with the scene; the running game only reads them.
//
// CreateStack's order: columns bottom-up (y fastest), then along z, then along x, in a block
// centred on x and z and standing on y = 0; neighbouring cells are `sp` apart along x and z and
// touch along y. The capacity is the number of stored cells.
class FactoryStack : public Component {
  HW_COMPONENT(FactoryStack)
 public:
  struct Cell {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    void Reflect(Fields& fields);
  };

  void Reflect(Fields& fields) override;
  void Awake() override;  // currentCellIndex = 0

  int Capacity() const { return static_cast<int>(cells.size()); }
  bool HasCell() const { return currentCellIndex < Capacity(); }
  // The next cell, then the counter moves on. Only while HasCell.
  Cell UseCell();
  // Gives back the last cell handed out (the counter stops at 0).
  void FreeCell();
  // The cell at `index` within the list (clamped); a zero cell for an empty grid.
  Cell CellAt(int index) const;
  // design time: fills `cells`
  void CreateStack();

  // designer-set
  glm::vec3 cellSize{0.0f};    // x width, y height, z depth
  glm::vec3 cellsCount{0.0f};  // cells along x, y, z (whole numbers)
  std::vector<Cell> cells;     // in hand-out order, stored with the scene
  int currentCellIndex = 0;    // cells handed out
  float sp = 1.0f;             // gap between cells along x and z
};

class AudioClip;

// A factory: takes pieces of its input kind off the truck into `inputStack`, turns one into a
// piece of `outputMaterial` in `outputStack` every kProductionStep seconds (last loaded first),
// and hands the products back to the truck at most one per kReleaseStep seconds (last made
// first). Each zone counts the truck's colliders inside it and works while the house
// (`taskableBuilding`) is revealed and unlocked, from an enter or from the first frame the house
// is open with the truck inside (the house may take its price where the factory takes its raw
// pieces), until the truck's last collider has left. A hidden house's factory is not there for
// the player: it takes and gives nothing.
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
  bool HouseOpen() const;    // revealed and unlocked
  void StartLoading();       // the loading zone works from now, when the house is open
  void NoticeTruckInside();  // a truck inside a zone when the house opens: the zone works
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
