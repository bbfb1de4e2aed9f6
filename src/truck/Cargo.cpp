/*
 * Packs cargo into columns of cells inside the trailers and keeps it in step with per-kind stacks
 * and the stock counters. Accepting a piece reserves its cells and records it at once; a sequence
 * started in Start lands it later, one piece per step, and only then raises its counter. Taking a
 * piece off undoes whichever of these has happened and packs the rest again. An upgrade rebuilds
 * the columns around the pieces on board. Columns must be laid out before loading, and each
 * column's free cells must match the pieces it lists.
 */
#include "truck/Cargo.h"

#include <algorithm>

#include "core/BuildingMaterial.h"
#include "core/Feedback.h"
#include "core/TruckSpecs.h"
#include "core/Values.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/Bounds.h"
#include "platform/render/Outline.h"
#include "platform/render/WorldText.h"

namespace hw {

int StackPos::CellsBefore(const BuildingMaterial* piece) const {
  int cells = 0;
  for (const Ref<BuildingMaterial>& item : stackItems) {
    const BuildingMaterial* p = item.get();
    // Destroyed pieces leave empty references, which take no cells. In a column of pieces of 2, 1
    // and 3 cells, the third starts after 3 cells. For a piece not in the column the result is the
    // sum of all.
    if (!p) continue;
    if (p == piece) break;
    cells += p->requiredCells;
  }
  return cells;
}

bool StackPos::Holds(const BuildingMaterial* piece) const {
  // Without this test, null would match the empty reference of a destroyed piece.
  if (!piece) return false;
  for (const Ref<BuildingMaterial>& item : stackItems)
    if (item.get() == piece) return true;
  return false;
}

HW_DEFINE_COMPONENT(CarriageData)

HW_DEFINE_COMPONENT(TruckData)

namespace {

// The TruckSpecs value of the current scene's value manager, or null (a truck shown without one).
TruckSpecs* CurrentSpecs() {
  GameResourceManager* manager = GameResourceManager::Instance();
  return manager ? manager->truckSpecs : nullptr;
}

}  // namespace

void TruckData::TrailerData::Reflect(Fields& fields) {
  fields("truckTransform", truckTransform);
  fields("transform", transform);
  fields("position", position);
  fields("capacityIndicator", capacityIndicator);
}

TruckData::TruckData() = default;
TruckData::~TruckData() = default;

void TruckData::Reflect(Fields& fields) {
  fields("trailers", trailers);
  fields("stackCellsCount", stackCellsCount);
  fields("cellSize", cellSize);
  fields("space", space);
  fields("size", size);
  fields("outline", outline);
  fields("moveSpeed", moveSpeed);
  fields("uiTransform", uiTransform);
  fields("loadedMaterialsCounterUI", loadedMaterialsCounterUI);
  fields("tutorialArrowPos", tutorialArrowPos);
  fields("moveSpeedCoef", moveSpeedCoef);
  fields("IsObstacle", IsObstacle);
  fields("IsCutting", IsCutting);
  fields("IsMoving", IsMoving);
  fields("DirectionAngle", DirectionAngle);
  fields("forwardVec", forwardVec);
  fields("truckAnimator", truckAnimator);
}

void TruckData::CheckContent(std::vector<std::string>& problems) const {
  if (stackCellsCount < 1)
    problems.push_back("stackCellsCount: a column needs at least 1 cell, got " +
                       std::to_string(stackCellsCount));
  for (size_t i = 0; i < trailers.size(); ++i)
    if (!trailers[i].transform)
      problems.push_back("trailers[" + std::to_string(i) +
                         "].transform: every trailer needs its cargo container");
}

// --- set-up ---------------------------------------------------------------------------------

void TruckData::Start() {
  // The height from content is replaced here, before GenerateStackPoses builds the trailer boxes
  // from it.
  size.y = kStackHeight;
  for (TrailerData& trailer : trailers)
    if (trailer.capacityIndicator) trailer.capacityIndicator->SetActive(false);
  TruckSpecs* truckSpecs = CurrentSpecs();
  // TrailersInUse is limited to the trailers the truck has, so specs asking for 4 on a truck with
  // 3 get 3 and a log line.
  if (truckSpecs && truckSpecs->value().trailersCount != TrailersInUse())
    game().GetLog().Line(gameObject().Path() + ": TruckData: TruckSpecs asks for " +
                         std::to_string(truckSpecs->value().trailersCount) +
                         " trailers, the truck has " + std::to_string(trailers.size()) +
                         "; using " + std::to_string(TrailersInUse()));
  // Without specs, TrailersInUse counts the leading active trailers. Showing exactly those leaves
  // the count the same for the layout call that follows.
  ShowTrailers(TrailersInUse());
  GenerateStackPoses(TrailersInUse());
  if (truckSpecs) TruckSpecs::Register(Bind(this, &TruckData::OnTruckSpecsChanged));
  StartSequence(MoveToTruckAsync());
}

void TruckData::ShowTrailers(int inUse) {
  for (size_t i = 0; i < trailers.size(); ++i)
    if (GameObject* trailer = trailers[i].truckTransform)
      trailer->SetActive(static_cast<int>(i) < inUse);
}

// --- queries --------------------------------------------------------------------------------

int TruckData::TrailersCapacity() const {
  TruckSpecs* truckSpecs = CurrentSpecs();
  return truckSpecs ? truckSpecs->value().trailersCapacity : kPreviewCapacity;
}

int TruckData::TrailersInUse() const {
  const int all = static_cast<int>(trailers.size());
  if (TruckSpecs* truckSpecs = CurrentSpecs())
    return std::clamp(truckSpecs->value().trailersCount, 0, all);
  // Without a TruckSpecs value (a truck shown outside a level) the trailers the content shows are
  // in use.
  int shown = 0;
  // Counting stops at the first hidden or missing trailer: shown, hidden, shown counts as 1.
  while (shown < all && trailers[shown].truckTransform &&
         trailers[shown].truckTransform->ActiveSelf())
    ++shown;
  return shown;
}

float TruckData::MoveSpeed() const {
  return IsObstacle ? 0.0f : moveSpeed * moveSpeedCoef;
}

TruckData::MaterialStack* TruckData::StackOf(const std::string& materialType) {
  for (auto& [kind, stack] : loadedMaterials)
    if (kind == materialType) return &stack;
  return nullptr;
}

const TruckData::MaterialStack* TruckData::StackOf(const std::string& materialType) const {
  for (const auto& [kind, stack] : loadedMaterials)
    if (kind == materialType) return &stack;
  return nullptr;
}

int TruckData::MaterialStackCount(const std::string& materialType) const {
  const MaterialStack* stack = StackOf(materialType);
  if (!stack) return 0;
  // Pieces destroyed on board stay in the stack as empty references, so the stack's size could be
  // too high.
  return static_cast<int>(std::count_if(stack->begin(), stack->end(),
                                        [](const auto& p) { return p.get() != nullptr; }));
}

bool TruckData::HasMaterial(const std::string& materialType) const {
  return MaterialStackCount(materialType) > 0;
}

void TruckData::SetHasSpace(bool value) {
  // Toast and sound belong to the change from room to full; further calls while already full stay
  // silent.
  if (_HasSpace && !value) {
    ToastManager::Show(kFullToast);
    AudioPlayer::Play(Cue::Full);
  }
  _HasSpace = value;
  for (TrailerData& trailer : trailers)
    if (GameObject* marker = trailer.capacityIndicator)
      if (marker->ActiveSelf() == value) marker->SetActive(!value);
}

// --- layout ---------------------------------------------------------------------------------

float TruckData::CellLength() const {
  return stackCellsCount > 0 ? size.z / static_cast<float>(stackCellsCount) : 0.0f;
}

glm::vec3 TruckData::CellPosition(const StackPos& column, int used, int cells) const {
  const float cell = CellLength();
  glm::vec3 p = column.center;
  // Cells fill from the +z end backwards, and the result is the middle of the piece. With size.z 4
  // and 8 cells a cell is 0.5 long; a 2-cell piece after 2 used cells sits at 2 - 0.5 - 1 = 0.5
  // from the column's center.
  p.z += size.z / 2.0f - cell * static_cast<float>(cells) / 2.0f - cell * static_cast<float>(used);
  return p;
}

bool TruckData::AddPos(const glm::vec3& p, const glm::vec3& boxMin, const glm::vec3& boxMax,
                       GameObject* container, glm::vec3& last) {
  // The tolerance keeps positions on the box's edge, such as the first column, from being lost to
  // rounding. A refused position leaves `last` alone, so the caller can still step from the last
  // column that fitted.
  for (int axis = 0; axis < 3; ++axis)
    if (p[axis] < boxMin[axis] - kInsideEpsilon || p[axis] > boxMax[axis] + kInsideEpsilon)
      return false;
  // Each column is allocated on its own because pieces keep a pointer to it; its address must hold
  // while stackPoses grows.
  auto column = std::make_unique<StackPos>();
  column->center = p;
  column->container = container;
  column->freeCells = stackCellsCount;
  stackPoses.push_back(std::move(column));
  freeStackCells += stackCellsCount;
  last = p;
  return true;
}

void TruckData::GenerateStackPoses(int trailersCount) {
  // This destroys the old columns. Pieces on board must be taken out first and placed again
  // afterwards, as OnTruckSpecsChanged does, or they keep pointers to columns that are gone.
  stackPoses.clear();
  freeStackCells = 0;
  const int count = std::clamp(trailersCount, 0, static_cast<int>(trailers.size()));
  const int capacity = TrailersCapacity();
  int h = 1;
  for (int t = 0; t < count; ++t) {
    h = 1;
    GameObject* container = trailers[t].transform;
    if (!container) continue;  // refused by the content check
    // A trailer's position marks the floor of its box, so the center lies half the height above
    // it.
    const glm::vec3 center = trailers[t].position + glm::vec3(0.0f, size.y / 2.0f, 0.0f);
    const glm::vec3 boxMin = center - size / 2.0f;
    const glm::vec3 boxMax = center + size / 2.0f;
    glm::vec3 last(0.0f);
    if (!AddPos({boxMin.x, boxMin.y, center.z}, boxMin, boxMax, container, last)) continue;
    // Columns fill a row along x, then start a new row above at the box's low x edge, until the
    // trailer has `capacity` columns or the box is full. With size.x 2, space.x 1 and a capacity
    // of 7, a tall enough box gets rows of 3, 3 and 1.
    for (int j = 1; j < capacity; ++j) {
      if (AddPos(last + glm::vec3(space.x, 0.0f, 0.0f), boxMin, boxMax, container, last)) continue;
      // Each further row adds 2 to the marker height: three rows give 1 + 2 + 2 = 5, passed on as
      // 5.5.
      h += 2;
      if (!AddPos({boxMin.x, last.y + space.y, last.z}, boxMin, boxMax, container, last)) break;
    }
  }
  UpdateTruckCapacityCubes(static_cast<float>(h) + 0.5f);
}

void TruckData::UpdateTruckCapacityCubes(float height) {
  for (TrailerData& trailer : trailers)
    if (GameObject* marker = trailer.capacityIndicator) {
      glm::vec3 scale = marker->transform().LocalScale();
      scale.y = height;
      marker->transform().SetLocalScale(scale);
    }
}

bool TruckData::PlaceInColumns(BuildingMaterial& piece) {
  const int cells = piece.requiredCells;
  // The first column with enough free cells wins, so the order of the pieces decides the layout.
  // Only the column side changes here; the per-kind stacks, the arrival queue and the counters
  // keep their entries.
  for (const auto& column : stackPoses) {
    if (column->freeCells < cells) continue;
    GameObject* container = column->container;
    if (!container) continue;
    // Used cells must be read before the piece's own are subtracted, or it would sit one piece
    // length too far back.
    const int used = stackCellsCount - column->freeCells;
    column->freeCells -= cells;
    Transform& t = piece.transform();
    t.SetParent(&container->transform(), false);
    t.SetLocalPosition(CellPosition(*column, used, cells));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    piece.SetStackPos(column.get());
    column->stackItems.push_back(&piece);
    return true;
  }
  return false;
}

std::vector<Ref<BuildingMaterial>> TruckData::TakeAllFromColumns() {
  std::vector<Ref<BuildingMaterial>> pieces;
  TakeAllFromColumns(pieces);
  return pieces;
}

void TruckData::TakeAllFromColumns(std::vector<Ref<BuildingMaterial>>& pieces) {
  for (const auto& column : stackPoses) {
    // Empty references are dropped here, so the cells of destroyed pieces become free again with
    // the next packing.
    for (const Ref<BuildingMaterial>& item : column->stackItems)
      if (item) pieces.push_back(item);
    column->freeCells = stackCellsCount;
    column->stackItems.clear();
  }
}

void TruckData::ReArrange() {
  // a piece leaves the truck every few frames while it unloads: the list keeps its room
  std::vector<Ref<BuildingMaterial>> pieces;
  // The member list is swapped out for the work and goes back empty, so it holds no pieces between
  // calls.
  pieces.swap(rearranged_);
  pieces.clear();
  TakeAllFromColumns(pieces);
  PlaceAll(pieces);
  pieces.clear();
  rearranged_.swap(pieces);
}

void TruckData::PlaceAll(const std::vector<Ref<BuildingMaterial>>& pieces) {
  int homeless = 0;
  for (const Ref<BuildingMaterial>& piece : pieces)
    if (!PlaceInColumns(*piece)) {
      // The old column may already be destroyed, so the pointer is cleared. The piece stays in its
      // per-kind stack and can still be popped.
      piece->SetStackPos(nullptr);
      ++homeless;
    }
  // Only a layout smaller than the cargo gets here (the upgrades never shrink in play).
  if (homeless > 0)
    game().GetLog().Line(gameObject().Path() + ": TruckData: " + std::to_string(homeless) +
                         " pieces on board found no column; they stay where they are");
}

// More than a search: success reserves the cells, enters the piece in its column and its kind's
// stack, and parents it to the container. The caller must then queue it for arrival. On refusal
// the outputs are position 0 and scale 1.
bool TruckData::TryToFindFreeSpace(BuildingMaterial* piece, glm::vec3& targetPos,
                                   glm::vec3& targetScale) {
  targetPos = glm::vec3(0.0f);
  targetScale = glm::vec3(1.0f);
  if (!_HasSpace) return false;
  // This is raised even if the piece is then refused; MoveToTruckAsync lowers it again once it
  // finds no batch waiting.
  isLoading = true;
  if (!piece) return false;
  const int cells = piece->requiredCells;
  if (cells < 1 || cells > stackCellsCount) {
    // Such a piece fits no column of any truck: refusing it says nothing about the room left.
    game().GetLog().Line(piece->gameObject().Path() + ": a piece takes " + std::to_string(cells) +
                         " cells; a column of " + gameObject().Path() + " has " +
                         std::to_string(stackCellsCount) + "; refused");
    return false;
  }
  StackPos* column = nullptr;
  for (const auto& c : stackPoses)
    if (c->freeCells >= cells && c->container) {
      column = c.get();
      break;
    }
  if (!column) {
    // Full is judged by this piece: a 2-cell piece that finds only single cells left marks the
    // truck full. Smaller pieces are then refused too, until a piece is taken off or an upgrade
    // finds a free cell.
    SetHasSpace(false);
    return false;
  }
  const int used = stackCellsCount - column->freeCells;
  const float cell = CellLength();
  targetPos = CellPosition(*column, used, cells);
  column->freeCells -= cells;
  // The piece is scaled to fill its cells: with cells 0.5 long, a 2-cell piece becomes 1 long,
  // with space.x and space.y as its width and height.
  targetScale = ScaleToSize(RendererBounds(piece->gameObject()).size,
                            {space.x, space.y, cell * static_cast<float>(cells)});
  column->stackItems.push_back(piece);
  MaterialStack* stack = StackOf(piece->MaterialType());
  // Kinds are listed in the order they were first loaded, which is also the order in which
  // PopMaterial without a kind looks through them.
  if (!stack) stack = &loadedMaterials.emplace_back(piece->MaterialType(), MaterialStack{}).second;
  stack->push_back(piece);
  piece->SetStackPos(column);
  piece->transform().SetParent(&column->container->transform(), true);
  if (!HasFreeCell()) SetHasSpace(false);  // the last cell is taken: full now, not at the next
  return true;
}

bool TruckData::HasFreeCell() const {
  for (const auto& column : stackPoses)
    if (column->freeCells > 0 && column->container) return true;
  return false;
}

// --- loading --------------------------------------------------------------------------------

bool TruckData::LoadBuildingMaterial(BuildingMaterial* piece) {
  glm::vec3 targetPos, targetScale;
  if (!TryToFindFreeSpace(piece, targetPos, targetScale)) return false;
  // This queues the piece but not its batch. The caller must follow with AddUI, since the arrival
  // sequence takes only as many pieces as the batch counts announce.
  loadingMaterials.push_back({piece, targetPos, targetScale});
  return true;
}

int TruckData::LoadPieces(BuildingMaterial& piece, int count, const glm::vec3& at,
                          Transform* parent, std::vector<BuildingMaterial*>* accepted) {
  GameObject& prefab = piece.gameObject();
  const bool shown = prefab.ActiveSelf();
  // The source is hidden while it is copied so that the copies stay out of sight until Arrive
  // activates them; its own state is restored at the end.
  prefab.SetActive(false);
  Scene& world = scene();
  int loaded = 0;
  while (loaded < count) {
    GameObject& copy = world.Instantiate(prefab, at, glm::quat(1, 0, 0, 0), parent);
    auto* material = copy.GetComponent<BuildingMaterial>();
    // A refusal ends the loop, as the next copy would fare no better. Asked for 5 with room for 3,
    // it destroys the fourth copy, announces a batch of 3 and returns 3.
    if (!material || !LoadBuildingMaterial(material)) {
      world.Destroy(copy);
      break;
    }
    if (accepted) accepted->push_back(material);
    ++loaded;
  }
  if (loaded > 0) AddUI(loaded);
  prefab.SetActive(shown);
  return loaded;
}

bool TruckData::LoadPiece(BuildingMaterial& piece) {
  if (!LoadBuildingMaterial(&piece)) return false;
  AddUI(1);
  return true;
}

void TruckData::AddUI(int loadedMaterialsCount) {
  loadingMaterialsCounter.push_back(loadedMaterialsCount);
}

// Runs without end, one batch at a time. A batch of 3 lands its pieces one step apart, then shows
// its label and waits one more step. With no batch waiting, it looks again after each step.
Sequence TruckData::MoveToTruckAsync() {
  const Seconds step(kArrivalStep);
  for (;;) {
    if (loadingMaterialsCounter.empty()) {
      isLoading = false;
      co_await step;
      continue;
    }
    isLoading = true;
    const int count = loadingMaterialsCounter.front();
    loadingMaterialsCounter.pop_front();
    for (int i = 0; i < count; ++i) {
      if (!loadingMaterials.empty()) {
        LoadingMaterial arriving = loadingMaterials.front();
        loadingMaterials.pop_front();
        // The reference is null if the piece was taken off or destroyed while waiting; its turn
        // still costs a step.
        if (BuildingMaterial* piece = arriving.piece)
          Contained(game(), this, "TruckData.MoveToTruckAsync", [&] { Arrive(*piece, arriving); });
      }
      co_await step;
    }
    Contained(game(), this, "TruckData.MoveToTruckAsync", [&] { ShowCounterLabel(count); });
    // isLoading reads false for one step between batches, even when another is already queued.
    isLoading = false;
    co_await step;
  }
}

void TruckData::Arrive(BuildingMaterial& piece, const LoadingMaterial& arriving) {
  GameObject& object = piece.gameObject();
  if (!object.ActiveSelf()) object.SetActive(true);
  Transform& t = object.transform();
  // Columns may have been re-laid since the piece was accepted: its place is where it is now.
  StackPos* column = ColumnOf(piece);
  // Suppose a 2-cell piece ahead of this one was unloaded during the wait: this one now starts 2
  // cells earlier than when it was accepted. The stored position serves only a piece that has no
  // column.
  t.SetLocalPosition(column
                         ? CellPosition(*column, column->CellsBefore(&piece), piece.requiredCells)
                         : arriving.targetPos);
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(arriving.targetScale);
  // Stock counts landed pieces, not accepted ones; TakeOff relies on this when it decides whether
  // to lower the counter.
  GameResourceOf<int>& counter = piece.StockCounter();
  counter.setValue(counter.value() + 1);
  const bool stone = std::string(piece.MaterialType()) == MaterialTypes::kStone;
  AudioPlayer::PlayAfter(stone ? Cue::StoneLoad : Cue::WoodLoad, kLandingSound);
}

void TruckData::ShowCounterLabel(int count) {
  LoadedMaterialsCounterUI* label = loadedMaterialsCounterUI;
  GameObject* parent = uiTransform;
  // Without a label or a parent only the display is skipped; the batch has already landed.
  if (!label || !parent) return;
  GameObject& copy = scene().Instantiate(label->gameObject(), &parent->transform());
  if (auto* ui = copy.GetComponent<LoadedMaterialsCounterUI>()) ui->SetCount(count);
}

// --- unloading ------------------------------------------------------------------------------

StackPos* TruckData::ColumnOf(const BuildingMaterial& piece) const {
  for (const auto& column : stackPoses)
    if (column->Holds(&piece)) return column.get();
  return nullptr;
}

bool TruckData::PopMaterial(const std::string& materialType, BuildingMaterial*& piece) {
  piece = nullptr;
  MaterialStack* stack = StackOf(materialType);
  // The newest piece goes first. Empty references on top are discarded on the way, so false means
  // no live piece of this kind was left.
  while (stack && !stack->empty() && !piece) {
    piece = stack->back();  // null when the piece was destroyed on board
    stack->pop_back();
  }
  if (!piece) return false;
  TakeOff(*piece);
  return true;
}

bool TruckData::PopMaterial(BuildingMaterial*& piece) {
  piece = nullptr;
  for (auto& [kind, stack] : loadedMaterials)
    if (MaterialStackCount(kind) > 0) return PopMaterial(kind, piece);
  return false;
}

void TruckData::TakeOff(BuildingMaterial& piece) {
  bool shown = true;
  for (LoadingMaterial& waiting : loadingMaterials)
    if (waiting.piece.get() == &piece) {
      // The entry is emptied, not erased, to keep the queue matching the batch counts. If it were
      // erased, the batch would land one piece of the next batch in its place.
      waiting.piece = nullptr;  // the arrival sequence passes over it
      shown = false;
    }
  // A piece still waiting never raised its stock counter, so lowering it would take away one that
  // had landed.
  if (shown) LowerCounter(piece);
  if (StackPos* column = ColumnOf(piece)) {
    column->freeCells += piece.requiredCells;
    auto& items = column->stackItems;
    // ColumnOf has just found the piece in this column, so std::find can't return the end, which
    // erase must not be given.
    items.erase(std::find(items.begin(), items.end(), &piece));
  }
  // Packing again closes the gap, as CellPosition places a new piece by the column's used cells
  // and would otherwise overlap those behind the gap.
  ReArrange();
  SetHasSpace(true);
}

void TruckData::LowerCounter(BuildingMaterial& piece) {
  Contained(game(), this, "TruckData.PopMaterial", [&] {
    GameResourceOf<int>& counter = piece.StockCounter();
    // The counter stops at 0, even if other code has already spent the stock.
    if (counter.value() > 0) counter.setValue(counter.value() - 1);
  });
}

// --- upgrades --------------------------------------------------------------------------------

void TruckData::OnTruckSpecsChanged(TruckSpecsData truckSpecsData) {
  const int inUse = std::clamp(truckSpecsData.trailersCount, 0, static_cast<int>(trailers.size()));
  ShowTrailers(inUse);
  // Pieces must be taken out before GenerateStackPoses destroys the columns that list them.
  std::vector<Ref<BuildingMaterial>> pieces = TakeAllFromColumns();
  GenerateStackPoses(inUse);
  PlaceAll(pieces);
  SetHasSpace(HasFreeCell());  // a bigger layout has room again
}

HW_DEFINE_COMPONENT(LoadedMaterialsCounterUI)

void LoadedMaterialsCounterUI::Reflect(Fields& fields) {
  fields("counterTxt", counterTxt);
}

std::string LoadedMaterialsCounterUI::Format(int count) {
  std::string text = kFormat;
  // The format must contain "{0}": if find fails, replace throws std::out_of_range. The 3 is the
  // length of that mark, so a count of 12 puts "12" in its place.
  return text.replace(text.find("{0}"), 3, std::to_string(count));
}

void LoadedMaterialsCounterUI::SetCount(int count) {
  if (counterTxt) counterTxt->SetText(Format(count));
}

}  // namespace hw
