#include "buildings/Building.h"

#include <algorithm>

#include "buildings/BuildingMaterial.h"
#include "core/LevelNumber.h"
#include "core/PrefFlags.h"
#include "flow/GameManager.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(Building)

namespace {
const char* const kRemainedSuffix[] = {"_rw", "_rs", "_rwp", "_rb"};
}  // namespace

void Building::Reflect(Fields& fields) {
  fields("woodsTransforms", woodsTransforms);
  fields("stonesTransforms", stonesTransforms);
  fields("woodPlanksTransforms", woodPlanksTransforms);
  fields("bricksTransforms", bricksTransforms);
  fields("confetti", confetti);
  fields("UIParent", UIParent);
  fields("buildingName", buildingName);
  fields("completedBuilding", completedBuilding);
  fields("buildingSkinHolder", buildingSkinHolder);
  fields("greenSpace", greenSpace);
}

Building::Kind Building::KindAt(int i) {
  switch (i) {
    case 0:
      return {MaterialTypes::kWood, &woodsTransforms, &lastWoodIndex};
    case 1:
      return {MaterialTypes::kStone, &stonesTransforms, &lastStoneIndex};
    case 2:
      return {MaterialTypes::kWoodPlank, &woodPlanksTransforms, &lastWoodPlankIndex};
    default:
      return {MaterialTypes::kBrick, &bricksTransforms, &lastBrickIndex};
  }
}

int Building::SlotCount(int i) const {
  const std::vector<Ref<GameObject>>* lists[] = {&woodsTransforms, &stonesTransforms,
                                                 &woodPlanksTransforms, &bricksTransforms};
  return static_cast<int>(lists[i]->size());
}

const Building::Keys& Building::StoredKeys() const {
  const int level = LevelNumber::Value();
  if (keys.level != level || keys.name != buildingName) {
    keys.level = level;
    keys.name = buildingName;
    keys.completed = std::to_string(level) + "_" + buildingName;
    for (int i = 0; i < kKinds; ++i) keys.remained[i] = keys.completed + kRemainedSuffix[i];
    keys.start = keys.completed + "_start";
  }
  return keys;
}

int Building::Remained(int i) const {
  const int slots = SlotCount(i);
  return std::clamp(game().Prefs().GetInt(StoredKeys().remained[i], slots), 0, slots);
}

void Building::SetRemained(int i, int count) {
  game().Prefs().SetInt(StoredKeys().remained[i], count);
}

int Building::RemainedWoods() const {
  return Remained(0);
}
int Building::RemainedStones() const {
  return Remained(1);
}
int Building::RemainedWoodPlanks() const {
  return Remained(2);
}
int Building::RemainedBricks() const {
  return Remained(3);
}
int Building::RemainedMaterials() const {
  int sum = 0;
  for (int i = 0; i < kKinds; ++i) sum += Remained(i);
  return sum;
}

bool Building::Completed() const {
  return PrefFlags::GetBool(game().Prefs(), StoredKeys().completed);
}

void Building::SetCompleted(bool completed) {
  PrefFlags::SetBool(game().Prefs(), StoredKeys().completed, completed);
}

bool Building::startBuilding() const {
  return !game().Prefs().HasKey(StoredKeys().start);
}

void Building::ReportProgression(bool complete) {
  game().GetAnalytics().Progression(
      complete ? ProgressionStatus::Complete : ProgressionStatus::Start,
      "Level_" + std::to_string(LevelNumber::Value()), "Building_" + buildingName, 0);
}

void Building::Start() {
  if (startBuilding()) {
    PrefFlags::SetBool(game().Prefs(), StoredKeys().start, true);
    ReportProgression(false);
  }
  if (confetti) confetti->SetActive(false);
  if (Completed()) {
    if (UIParent) UIParent->SetActive(false);
    if (completedBuilding) completedBuilding->SetActive(true);
    if (greenSpace) greenSpace->SetActive(true);
    if (buildingSkinHolder) buildingSkinHolder->SetActive(false);
    return;
  }
  for (int i = 0; i < kKinds; ++i) {
    Kind kind = KindAt(i);
    const int slots = SlotCount(i);
    *kind.nextSlot = slots - Remained(i);
    for (int s = *kind.nextSlot; s < slots; ++s)
      if (GameObject* slot = (*kind.slots)[static_cast<size_t>(s)]) slot->SetActive(false);
  }
  if (RemainedMaterials() == 0) {
    if (UIParent) UIParent->SetActive(false);
    StartSequence(ActiveNextBuilding());
  }
  if (completedBuilding) completedBuilding->SetActive(false);
  if (greenSpace) greenSpace->SetActive(false);
}

bool Building::DeliverMaterial(const std::string& materialType) {
  if (completing || Completed()) return false;
  for (int i = 0; i < kKinds; ++i) {
    Kind kind = KindAt(i);
    if (materialType != kind.materialType) continue;
    const int remained = Remained(i);
    if (remained <= 0) return false;
    SetRemained(i, remained - 1);
    const int index = *kind.nextSlot;
    if (index >= 0 && index < SlotCount(i)) {
      *kind.nextSlot = index + 1;
      if (GameObject* slot = (*kind.slots)[static_cast<size_t>(index)]) slot->SetActive(true);
    }
    if (RemainedMaterials() == 0) {
      if (UIParent) UIParent->SetActive(false);
      StartSequence(ActiveNextBuilding());
    }
    return true;
  }
  return false;
}

Sequence Building::ActiveNextBuilding() {
  completing = true;
  co_await Seconds{kScaleDuration};
  if (completedBuilding) completedBuilding->SetActive(true);
  co_await Seconds{kScaleDuration};
  if (buildingSkinHolder) buildingSkinHolder->SetActive(false);
  SetCompleted(true);
  completing = false;
  ReportProgression(true);
  const GameManager* manager = GameManager::Instance();
  const int remainedBuildings = manager ? manager->RemainedBuildings() : 0;
  if (greenSpace) greenSpace->SetActive(true);
  if (remainedBuildings > 0) {
    co_await Seconds{kConfettiDelay};
    if (confetti) confetti->SetActive(true);
  }
  StopAllSequences();
}

}  // namespace hw
