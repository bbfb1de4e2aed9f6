/*
 * Moves pieces from the truck through an input grid, turns them into products in an output grid
 * and offers those back to the truck. Trigger callbacks count colliders and set isLoading or
 * isReleasing; the three sequences started in Awake poll those flags and do the moving. They share
 * the two piece lists and the stacks' cell counters. An input piece reserves its cell before its
 * flight but joins loadedMaterials after it, so each UseCell needs one FreeCell when the piece
 * leaves or is lost, or counter and list drift apart.
 */
#include "buildings/Factory.h"

#include <algorithm>

#include "buildings/TaskableBuilding.h"
#include "buildings/Yard.h"
#include "core/Feedback.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/AudioClip.h"
#include "platform/render/Bounds.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw {

HW_DEFINE_COMPONENT(FactoryStack)

void FactoryStack::Cell::Reflect(Fields& fields) {
  fields("center", center);
  fields("size", size);
}

void FactoryStack::Reflect(Fields& fields) {
  // currentCellIndex is not listed here; Awake resets it, so a grid starts with no cell handed
  // out.
  fields("cellSize", cellSize);
  fields("cellsCount", cellsCount);
  fields("cells", cells);
  fields("sp", sp);
}

void FactoryStack::Awake() {
  currentCellIndex = 0;
}

FactoryStack::Cell FactoryStack::UseCell() {
  const Cell cell = CellAt(currentCellIndex);
  ++currentCellIndex;
  return cell;
}

void FactoryStack::FreeCell() {
  if (currentCellIndex > 0) --currentCellIndex;
}

FactoryStack::Cell FactoryStack::CellAt(int index) const {
  // This test has to come first: with no cells the upper bound below would be -1, under the lower
  // bound 0, which std::clamp does not allow.
  if (cells.empty()) return {};
  return cells[static_cast<size_t>(std::clamp(index, 0, Capacity() - 1))];
}

void FactoryStack::CreateStack() {
  cells.clear();
  const glm::vec3 block = cellSize * cellsCount;
  const glm::vec3 min(-block.x / 2.0f, 0.0f, -block.z / 2.0f);
  for (int x = 0; static_cast<float>(x) < cellsCount.x; ++x)
    for (int z = 0; static_cast<float>(z) < cellsCount.z; ++z)
      for (int y = 0; static_cast<float>(y) < cellsCount.y; ++y) {
        const glm::vec3 i(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        Cell cell;
        cell.size = cellSize;
        // Half a cell is added because min is a corner while center is a middle. With sp 0, a cell
        // width of 2 and two cells along x, the block is 4 wide, min.x is -2 and the centres fall
        // at -1 and 1; three cells of height 2 sit at y 1, 3 and 5.
        cell.center = min + cellSize / 2.0f + i * cellSize + glm::vec3(i.x * sp, 0.0f, i.z * sp);
        cells.push_back(cell);
      }
}

HW_DEFINE_COMPONENT(CarpentryFactory)
HW_DEFINE_COMPONENT(BrickFactory)

namespace {
// glm's quaternion constructor takes w first, so this is the identity.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);
}  // namespace

void FactoryBuilding::Reflect(Fields& fields) {
  fields("taskableBuilding", taskableBuilding);
  fields("carriageTrigger", carriageTrigger);
  fields("releaseTrigger", releaseTrigger);
  fields("inputStack", inputStack);
  fields("outputStack", outputStack);
  fields("outputMaterial", outputMaterial);
  fields("inputMaterial", inputMaterial);
  fields("firstEnterAudioClip", firstEnterAudioClip);
  fields("tutorialArrowPos", tutorialArrowPos);
  fields("emptySign", emptySign);
}

void FactoryBuilding::Awake() {
  if (CarriageTrigger* loading = carriageTrigger) {
    loading->OnCarriageEnter += Bind(this, &FactoryBuilding::OnCarriageEnter);
    loading->OnCarriageExit += Bind(this, &FactoryBuilding::OnCarriageExit);
  }
  if (CarriageTrigger* release = releaseTrigger) {
    release->OnCarriageEnter += Bind(this, &FactoryBuilding::OnReleaseEnter);
    release->OnCarriageExit += Bind(this, &FactoryBuilding::OnReleaseExit);
  }
  carriage = scene().FindObjectOfType<CarriageData>(true);
  StartSequence(_LoadMaterials());
  StartSequence(ProduceMaterials());
  StartSequence(ReleaseMaterials());
  // Nothing is loaded at creation, so the sign starts out shown.
  if (GameObject* sign = emptySign) sign->SetActive(!canProduce());
}

bool FactoryBuilding::HouseOpen() const {
  // A factory with no house assigned counts as closed, so neither of its zones ever starts
  // working.
  const TaskableBuilding* house = taskableBuilding;
  return house && house->IsUnlocked() && house->IsActive();
}

int FactoryBuilding::remainedInputCapacity() const {
  // Counts resting pieces, not cells handed out. A missing stack gives zero or less, so callers
  // that require a positive result may then use the stack without a null test.
  const FactoryStack* stack = inputStack;
  return (stack ? stack->Capacity() : 0) - LoadedMaterialsCount();
}

int FactoryBuilding::remainedOutputCapacity() const {
  const FactoryStack* stack = outputStack;
  return (stack ? stack->Capacity() : 0) - ProducedMaterialsCount();
}

// --- zones ----------------------------------------------------------------------------------

void FactoryBuilding::OnCarriageEnter(CarriageData&) {
  // Counted before the house is checked, so that NoticeTruckInside can still find a truck that
  // arrived while the house was closed.
  loadingZone.Enter();
  StartLoading();
}

void FactoryBuilding::StartLoading() {
  if (!HouseOpen()) return;
  // Reached only with the house open, so an entry into a closed factory does not use up the clip.
  if (firstEnter) {
    firstEnter = false;
    AudioPlayer::Play(firstEnterAudioClip);
  }
  isLoading = true;
}

void FactoryBuilding::OnCarriageExit(CarriageData&) {
  if (loadingZone.Exit()) isLoading = false;
}

void FactoryBuilding::OnReleaseEnter(CarriageData&) {
  releaseZone.Enter();
  if (HouseOpen()) isReleasing = true;
}

void FactoryBuilding::NoticeTruckInside() {
  // A house opening under a waiting truck raises no enter event, hence this polling. It runs from
  // the loading sequence, so during a flight the next look waits until that flight ends.
  if (!isLoading && loadingZone.Occupied()) StartLoading();
  if (!isReleasing && releaseZone.Occupied() && HouseOpen()) isReleasing = true;
}

void FactoryBuilding::OnReleaseExit(CarriageData&) {
  if (releaseZone.Exit()) isReleasing = false;
}

// --- loading --------------------------------------------------------------------------------

Sequence FactoryBuilding::_LoadMaterials() {
  const EndOfFrame endOfFrame;
  for (;;) {
    NoticeTruckInside();
    CarriageData* truck = carriage;
    const BuildingMaterial* kind = inputMaterial;
    BuildingMaterial* piece = nullptr;
    // PopMaterial stays last because it takes the piece off the truck; with a full grid or no
    // input kind the truck must keep its load.
    if (isLoading && truck && kind && remainedInputCapacity() > 0 &&
        truck->PopMaterial(kind->MaterialType(), piece)) {
      const FactoryStack::Cell cell = inputStack->UseCell();
      Ref<BuildingMaterial> loaded = piece;
      co_await LoadMaterialAnimation(loaded, inputStack, cell);
      // The piece is listed only once it has landed, which keeps production from consuming it in
      // mid-air.
      if (loaded)
        loadedMaterials.push_back(loaded);
      else if (FactoryStack* stack = inputStack)
        stack->FreeCell();  // destroyed on the way: its cell goes back
    }
    co_await endOfFrame;
  }
}

Sequence FactoryBuilding::LoadMaterialAnimation(Ref<BuildingMaterial> buildingMaterial,
                                                Ref<FactoryStack> targetStack,
                                                FactoryStack::Cell targetCell) {
  if (!buildingMaterial || !targetStack) co_return;
  Transform& t = buildingMaterial->transform();
  t.SetParent(&targetStack->transform(), true);
  // Read after the move under the stack: the flight runs in the stack's local space, so its start
  // must be expressed there too.
  const glm::vec3 size = RendererBounds(buildingMaterial->gameObject()).size;
  ArcFlight flight(t.LocalPosition(), targetCell.center, kFlightHeight, kFlightDuration);
  flight.local = true;
  flight.Turning(t.LocalRotation(), kNoRotation)
      .Scaling(t.LocalScale(), ScaleToSize(size, targetCell.size));
  const EndOfFrame endOfFrame;
  while (!flight.Landed()) {
    // Both are looked up again each frame, since either may be destroyed while the sequence waits.
    // Ending early is enough, as the caller checks whether the piece survived.
    BuildingMaterial* flying = buildingMaterial;
    FactoryStack* stack = targetStack;
    if (!flying || !stack) co_return;
    const float u = flight.Advance(game().DeltaTime());
    // With 3 pieces resting at take-off the flight heads for cell 3. If production uses one on the
    // way, 2 are resting at landing, so the end moves to cell 2 and the pile has no gap.
    if (u >= 1.0f) {
      // It lands in the cell of the pieces resting now (production may have taken one since
      // the flight began).
      const FactoryStack::Cell cell = stack->CellAt(LoadedMaterialsCount());
      flight.MoveEnd(cell.center);
      flight.endScale = ScaleToSize(size, cell.size);
    }
    flight.Place(flying->transform(), u);
    co_await endOfFrame;
  }
}

// --- production -----------------------------------------------------------------------------

void FactoryBuilding::ProduceOne() {
  // The caller must have checked that a piece is loaded, that the output has room and that the
  // template and input stack exist. Taking the last piece matches FreeCell, which gives back the
  // last cell.
  Ref<BuildingMaterial> used = loadedMaterials.back();
  loadedMaterials.pop_back();
  inputStack->FreeCell();
  if (BuildingMaterial* input = used) scene().Destroy(input->gameObject());
  FactoryStack& stack = *outputStack;
  GameObject& made = scene().Instantiate(outputMaterial->gameObject(), &stack.transform());
  auto* product = made.GetComponent<BuildingMaterial>();
  const FactoryStack::Cell cell = stack.UseCell();
  Transform& t = made.transform();
  t.SetLocalPosition(cell.center);
  t.SetLocalRotation(kNoRotation);
  t.SetLocalScale(ScaleToSize(RendererBounds(made).size, cell.size));
  producedMaterials.push_back(product);
  AudioPlayer::Play(Cue::Product);
}

void FactoryBuilding::UpdateEmptySign() {
  GameObject* sign = emptySign;
  if (!sign) return;
  const bool ready = canProduce() && remainedOutputCapacity() > 0;
  // Acts only when the sign equals ready. Without input, a hidden sign is shown; with input and
  // room, a shown sign is hidden. With input but a full output, a shown sign stays until there is
  // room.
  if (ready == sign->ActiveSelf()) sign->SetActive(!canProduce());
}

Sequence FactoryBuilding::ProduceMaterials() {
  const Seconds step(kProductionStep);
  for (;;) {
    // Positive output capacity also proves that outputStack exists, which ProduceOne relies on.
    // The check runs once per step, so a piece landing just after it waits almost a full
    // kProductionStep.
    if (canProduce() && remainedOutputCapacity() > 0 && outputMaterial && inputStack) ProduceOne();
    UpdateEmptySign();
    co_await step;
  }
}

// --- release --------------------------------------------------------------------------------

Sequence FactoryBuilding::ReleaseMaterials() {
  const Seconds step(kReleaseStep);
  for (;;) {
    CarriageData* truck = carriage;
    if (isReleasing && truck && !producedMaterials.empty()) {
      Ref<BuildingMaterial> piece = producedMaterials.back();
      producedMaterials.pop_back();
      if (BuildingMaterial* product = piece) {
        // The cell is freed only if the truck accepts. With 3 products, acceptance leaves 2 listed
        // and 2 cells used; a refusal puts the piece back and leaves both at 3.
        if (truck->LoadPiece(*product)) {
          if (FactoryStack* stack = outputStack) stack->FreeCell();
        } else {
          producedMaterials.push_back(piece);
        }
      } else if (FactoryStack* stack = outputStack) {
        stack->FreeCell();  // a product destroyed in its cell: its cell goes back
      }
    }
    co_await step;
  }
}

}  // namespace hw
