/*
 * Works out the player's next task and puts it into words. GoalState::Of takes a snapshot of
 * numbers from the level and the truck, and Line turns it into text. The banner takes a new
 * snapshot every frame and rewrites its text only when that differs from the last one.
 */
#include "flow/Goal.h"

#include "buildings/Building.h"
#include "core/BuildingMaterial.h"
#include "core/Values.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "truck/Cargo.h"

namespace hw {

HW_DEFINE_COMPONENT(GoalBanner)

namespace {
// The kinds in the order a site is unloaded, with the words the player reads.
struct KindWords {
  const char* materialType;
  const char* words;
  bool cut;  // cut in the fields (else made in a factory)
};
// The position here is also the index passed to ShownCount and kept in GoalState::kind, so
// reordering the rows would pair counts with the wrong words.
constexpr KindWords kKinds[] = {{MaterialTypes::kWood, "wood", true},
                                {MaterialTypes::kStone, "stone", true},
                                {MaterialTypes::kWoodPlank, "planks", false},
                                {MaterialTypes::kBrick, "bricks", false}};

int Load(const TruckData& truck) {
  int pieces = 0;
  for (const auto& [kind, stack] : truck.LoadedMaterials())
    pieces += static_cast<int>(stack.size());
  return pieces;
}
}  // namespace

GoalState GoalState::Of(const GameManager* manager, const TruckData* truck) {
  GoalState state;
  const Building* site = manager ? manager->LastBuilding() : nullptr;
  if (!site || site->Completed()) return state;
  for (int i = 0; i < 4; ++i) {
    const int owed = site->ShownCount(i);
    if (owed <= 0) continue;
    state.site = site;
    state.kind = i;
    state.owed = owed;
    // Only this kind's stack is compared with what is owed, but load counts all kinds: with 5 wood
    // owed, 3 wood and 4 stone on a 20-column truck read "7/20". While fill is false, load and
    // room stay 0, so cargo changes alone cause no rewrite.
    if (truck && kKinds[i].cut && truck->HasSpace() && !site->isLoading &&
        truck->MaterialStackCount(kKinds[i].materialType) < owed) {
      state.fill = true;
      state.load = Load(*truck);
      state.room = static_cast<int>(truck->StackPoses().size());
    }
    break;
  }
  return state;
}

std::string GoalState::Line() const {
  if (!site) return {};
  if (fill) return "Fill the truck: " + std::to_string(load) + "/" + std::to_string(room);
  return "Bring " + std::to_string(owed) + " " + kKinds[kind].words + " to the " +
         site->buildingName;
}

std::string GoalLine(const GameManager* manager, const TruckData* truck) {
  return GoalState::Of(manager, truck).Line();
}

std::string VictoryTitle(int level) {
  return "Level " + std::to_string(level) + " complete!";
}

std::string BuiltLine(const GameManager* manager) {
  std::string names;
  if (manager) {
    const auto& sites = manager->Buildings();
    for (size_t i = 0; i < sites.size(); ++i) {
      const Building* site = sites[i];
      if (!site) continue;
      // The closing text supplies the first "the"; three sites A, B, C give "A, the B and the C".
      if (!names.empty()) names += i + 1 == sites.size() ? " and the " : ", the ";
      names += site->buildingName;
    }
  }
  return names.empty() ? "Every building stands." : "You built the " + names;
}

void GoalBanner::Reflect(Fields& fields) {
  fields("levelTxt", levelTxt);
  fields("goalTxt", goalTxt);
}

void GoalBanner::Start() {
  level = LevelNumber::Value();
  if (UiText* text = levelTxt) text->SetText("Level " + std::to_string(level));
  const auto trucks = scene().FindObjectsOfType<TruckData>();
  truck = trucks.empty() ? nullptr : trucks.front();
  // Writes the goal at once; the truck must be found first.
  Update();
}

void GoalBanner::Update() {
  UiText* text = goalTxt;
  if (!text) return;
  const GoalState now = GoalState::Of(GameManager::Instance(), truck.get());
  // Without the shown flag, a first snapshot with no goal would equal the default state and the
  // text would never be cleared.
  if (shown && now == state) return;
  state = now;
  shown = true;
  text->SetText(state.Line());
}

}  // namespace hw
