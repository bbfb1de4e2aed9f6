#pragma once
// The truck's cargo: the columns of a trailer (StackPos), the loading and unloading protocol
// (TruckData, CarriageData) and the counter label of a loaded batch (LoadedMaterialsCounterUI).
#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BuildingMaterial.h"
#include "core/TruckSpecs.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Outline.h"
#include "platform/render/WorldText.h"

namespace hw {

// One cargo column of a trailer: a run of the truck's stackCellsCount equal cells along the
// container's z, centred on `center` (the x and y of every piece in it). Owned by the truck;
// a new layout replaces every column, so a piece's column is current only while it is on board.
class StackPos {
 public:
  glm::vec3 center{0.0f};                         // in the container's local frame
  std::vector<Ref<BuildingMaterial>> stackItems;  // in the order they were placed
  Ref<GameObject> container;                      // the trailer's cargo container
  int freeCells = 0;                              // cells not yet taken

  // Cells taken by the pieces placed before `piece` (all of them when it is not here).
  int CellsBefore(const BuildingMaterial* piece) const;
  bool Holds(const BuildingMaterial* piece) const;
};

// The floating counter label ("+3" over the truck): a template the truck instantiates when
// pieces arrive, writing the text into `counterTxt`. How the label rises, fades and goes away
// is the template's content (a FloatingText beside it).
class LoadedMaterialsCounterUI : public Component {
  HW_COMPONENT(LoadedMaterialsCounterUI)
 public:
  static constexpr const char* kFormat = "+{0}";

  void Reflect(Fields& fields) override;

  // "+{0}" filled with `count`, into counterTxt (nothing without one)
  void SetCount(int count);
  static std::string Format(int count);

  Ref<WorldText> counterTxt;
};

// The truck's cargo and the driving state the rest of the truck shares.
//
// Layout. Each trailer in use gets TrailersCapacity columns (StackPos) in its cargo container's
// local frame: from the box's minimum corner, `space.x` apart across a row (accumulated, as far
// as `size.x` reaches), rows `space.y` apart one above the other. A column holds
// stackCellsCount cells of size.z / stackCellsCount along z and fills from its +z end. A point
// on the box's faces counts as inside (closed box, kInsideEpsilon).
//
// Loading. A batch is made of pieces created hidden, offered one by one to LoadBuildingMaterial
// (stopping at the first refusal and destroying the refused piece), then AddUI(accepted) when
// at least one was accepted: LoadPieces and LoadPiece do all of it. A piece takes the first column
// with enough free cells at once; the arrival sequence shows the pieces of each batch one per
// kArrivalStep seconds, placing each from its column and its place in the column at that moment,
// raising its kind's stock counter as it shows, and then creates one counter label for the batch.
//
// Unloading. PopMaterial hands out the last-loaded piece of a kind (or of the first-loaded kind
// that has one) still parented to its container; the rest is compacted from the first column
// on. A piece still waiting to arrive may be popped too: it leaves the queue unseen and its
// counter is not lowered.
//
// HasSpace turns false when the last free cell is taken, and when a piece finds no column (the
// toast "Truck is full!" and the full markers show once, at that change); it is true again at
// every successful pop and after a new layout with a free cell. While it is false every piece
// is refused, and the blades start no cut.
class TruckData : public Component, public ContentCheck {
  HW_COMPONENT(TruckData)
 public:
  static constexpr float kStackHeight = 1000.0f;  // size.y: stacks are practically unlimited
  static constexpr int kPreviewCapacity = 20;     // TrailersCapacity without a value manager
  static constexpr float kArrivalStep = 0.01f;    // seconds between two arriving pieces
  static constexpr float kLandingSound = 0.1f;    // seconds from a piece's arrival to its thud
  static constexpr float kInsideEpsilon = 1e-4f;  // slack of the layout box's faces
  static constexpr const char* kFullToast = "Truck is full!";

  // One trailer of the truck, set up by the designers in coupling order.
  struct TrailerData {
    Ref<GameObject> truckTransform;     // the trailer: shown while it is in use
    Ref<GameObject> transform;          // its cargo container: pieces become its children
    glm::vec3 position{0.0f};           // centre of the cargo floor, container frame
    Ref<GameObject> capacityIndicator;  // full marker, y scale = height of the cargo grid

    void Reflect(Fields& fields);
  };

  // A piece accepted and not yet shown. Its place is recomputed when it shows.
  struct LoadingMaterial {
    Ref<BuildingMaterial> piece;  // null once it left the truck before showing
    glm::vec3 targetPos{0.0f};
    glm::vec3 targetScale{1.0f};
  };

  TruckData();
  ~TruckData() override;
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  void Start() override;

  // queries
  int TrailersCapacity() const;  // TruckSpecs' capacity, else kPreviewCapacity
  int TrailersInUse() const;     // TruckSpecs' trailers count within 0..trailers.size()
  float MoveSpeed() const;       // moveSpeed x moveSpeedCoef, 0 while IsObstacle
  int MaterialStackCount(const std::string& materialType) const;
  bool HasMaterial(const std::string& materialType) const;
  bool HasSpace() const { return _HasSpace; }
  void SetHasSpace(bool value);
  bool HasFreeCell() const;  // some column of the layout has a cell not yet taken
  bool IsBusy() const { return isLoading || IsCutting; }
  bool IsLoading() const { return isLoading; }

  // loading: the whole protocol of the paragraph above
  // `count` copies of the piece template `piece`, made hidden at `at` with no rotation under
  // `parent` (null: the scene's root; the template is hidden while it is copied, so every copy
  // starts hidden, and left as it was after); the first refused copy is destroyed and ends the
  // batch. The number loaded; the loaded pieces are appended to `accepted` when one is given.
  int LoadPieces(BuildingMaterial& piece, int count, const glm::vec3& at, Transform* parent,
                 std::vector<BuildingMaterial*>* accepted = nullptr);
  // An existing piece as a batch of one; false, and the piece left where it is, when refused.
  bool LoadPiece(BuildingMaterial& piece);
  // its two steps, for callers that test them one by one
  bool LoadBuildingMaterial(BuildingMaterial* piece);
  void AddUI(int loadedMaterialsCount);

  // unloading (consumers): false, and no piece, when none is on board
  bool PopMaterial(const std::string& materialType, BuildingMaterial*& piece);
  bool PopMaterial(BuildingMaterial*& piece);

  // resource areas call these; they do nothing
  void OnJungleEnter() {}
  void OnJungleStay() {}
  void OnJungleExit() {}

  // the TruckSpecs listener: re-shows the trailers and re-lays the cargo over a new layout
  void OnTruckSpecsChanged(TruckSpecsData truckSpecsData);

  // layout
  void GenerateStackPoses(int trailersCount);
  void UpdateTruckCapacityCubes(float height);
  void ReArrange();
  bool TryToFindFreeSpace(BuildingMaterial* piece, glm::vec3& targetPos, glm::vec3& targetScale);
  const std::vector<std::unique_ptr<StackPos>>& StackPoses() const { return stackPoses; }
  float CellLength() const;  // size.z / stackCellsCount; 0 without cells
  // Where a piece of `cells` cells sits in `column` after `used` cells already taken.
  glm::vec3 CellPosition(const StackPos& column, int used, int cells) const;
  // Pieces on board by kind, kinds in the order they were first loaded, each last-in on top.
  using MaterialStack = std::vector<Ref<BuildingMaterial>>;
  const std::vector<std::pair<std::string, MaterialStack>>& LoadedMaterials() const {
    return loadedMaterials;
  }
  const std::deque<LoadingMaterial>& LoadingMaterials() const { return loadingMaterials; }

  // sequences
  Sequence MoveToTruckAsync();  // the arrival sequence, for the truck's whole life

  // designer-set, in the order the game's design lists them
  std::vector<TrailerData> trailers;
  int stackCellsCount = 4;
  float cellSize = 0.0f;   // not read
  int freeStackCells = 0;  // cells of the current layout; not read
  glm::vec3 space{0.0f};   // x: step across a row, y: step between layers
  glm::vec3 size{0.0f};    // x: width of a row, z: length of a column; y set to kStackHeight
  Ref<Outline> outline;    // a visual only
  float moveSpeed = 1.0f;
  Ref<GameObject> uiTransform;                             // parent of the counter labels
  Ref<LoadedMaterialsCounterUI> loadedMaterialsCounterUI;  // the label template
  Ref<GameObject> tutorialArrowPos;

  // shared driving state, read and written by the rest of the truck and the level
  float moveSpeedCoef = 1.0f;   // lowered while cutting
  bool IsObstacle = false;      // an obstacle blocks the truck
  bool IsCutting = false;       // a blade is cutting
  bool IsMoving = false;        // the player drags and the truck may drive
  float DirectionAngle = 0.0f;  // degrees from the heading to the drag, -50..50
  glm::vec3 forwardVec{0.0f};   // the current heading

  Ref<Animator> truckAnimator;  // "AddTruck", "BladeBounce"
  int lastPosIndex = 0;         // not read
  int lastPosY = 0;             // not read

 private:
  bool AddPos(const glm::vec3& p, const glm::vec3& boxMin, const glm::vec3& boxMax,
              GameObject* container, glm::vec3& last);
  // first fit from the first column; false when no column has room
  bool PlaceInColumns(BuildingMaterial& piece);
  std::vector<Ref<BuildingMaterial>> TakeAllFromColumns();
  void TakeAllFromColumns(std::vector<Ref<BuildingMaterial>>& pieces);  // appends
  void PlaceAll(const std::vector<Ref<BuildingMaterial>>& pieces);
  void ShowTrailers(int inUse);
  MaterialStack* StackOf(const std::string& materialType);
  const MaterialStack* StackOf(const std::string& materialType) const;
  StackPos* ColumnOf(const BuildingMaterial& piece) const;
  void TakeOff(BuildingMaterial& piece);  // the counter, the column, the queue; then re-lays
  void LowerCounter(BuildingMaterial& piece);
  void Arrive(BuildingMaterial& piece, const LoadingMaterial& arriving);
  void ShowCounterLabel(int count);

  std::vector<std::unique_ptr<StackPos>> stackPoses;
  std::vector<std::pair<std::string, MaterialStack>> loadedMaterials;
  bool _HasSpace = true;
  bool isLoading = false;
  std::deque<LoadingMaterial> loadingMaterials;
  std::deque<int> loadingMaterialsCounter;
  std::vector<Ref<BuildingMaterial>> rearranged_;  // ReArrange's list, empty between calls
};

// The player's truck: the type every trigger volume and building reports and talks to.
class CarriageData : public TruckData {
  HW_COMPONENT(CarriageData)
};

}  // namespace hw
