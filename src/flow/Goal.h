#pragma once
// What the player is asked to do now, in words, under the HUD's top row: the level number and
// one goal line (GoalBanner), and the words of the victory card (VictoryWords).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiText.h"

namespace hw {

class Building;
class GameManager;
class TruckData;

// The goal line, read each frame from the level and the truck:
//
//   "Fill the truck: {load}/{room}"       the site being built (the GameManager's
//                                          LastBuilding) still owes wood or stone, the truck
//                                          is not at it, has space and carries less of that
//                                          kind than owed
//   "Bring {n} {kind} to the {site}"      otherwise, while the site owes something
//   ""                                    no site, or every site is complete
//
// `kind` is the first kind the site owes, in the order wood, stone, planks, bricks; `n` what it
// still owes of it (the pieces in the air count as owed until they land); `load` the pieces on
// the truck and `room` the columns of its cargo layout (one piece each). The text is written
// only when one of those numbers changes.
std::string GoalLine(const GameManager* manager, const TruckData* truck);

// The numbers the goal line is made of, read without building the text.
struct GoalState {
  const Building* site = nullptr;  // null: no goal
  int kind = 0;                    // 0..3: wood, stone, planks, bricks
  int owed = 0;
  bool fill = false;  // "Fill the truck" (else "Bring")
  int load = 0;
  int room = 0;

  static GoalState Of(const GameManager* manager, const TruckData* truck);
  std::string Line() const;
  bool operator==(const GoalState&) const = default;
};

// The level number ("Level {0}") and the goal line. The level number is the one the level was
// started with (the win raises the stored one).
class GoalBanner : public Component {
  HW_COMPONENT(GoalBanner)
 public:
  static constexpr const char* kLevelFormat = "Level {0}";

  void Reflect(Fields& fields) override;
  void Start() override;
  void Update() override;

  int LevelShown() const { return level; }

  // designer-set
  Ref<UiText> levelTxt;
  Ref<UiText> goalTxt;

 private:
  Ref<TruckData> truck;
  int level = 0;
  GoalState state;
  bool shown = false;  // the goal text has been written once
};

// The victory card's words: "Level {0} complete!" and what was built ("You built the Cabin",
// "You built the Mill and the Dock"), written when the card shows.
std::string VictoryTitle(int level);
std::string BuiltLine(const GameManager* manager);

}  // namespace hw
