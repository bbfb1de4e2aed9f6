#pragma once
#include <climits>
#include <string>
#include <vector>

#include "buildings/ZoneOccupancy.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/render/WorldText.h"
#include "truck/CarriageTrigger.h"

namespace hw {

class BuildingMaterial;

// A construction site: a building put together from material pieces, one slot per piece the
// designer placed in it. Its progress is stored per level number ({0}) and `buildingName` ({1}):
//
//   "{0}_{1}_rw" "{0}_{1}_rs" "{0}_{1}_rwp" "{0}_{1}_rb"   wood, stones, planks, bricks still
//                                                          needed (default: the slot count)
//   "{0}_{1}"                                              complete (flag)
//   "{0}_{1}_start"                                        started once (presence only)
//
// so a level left and entered again keeps what was delivered, and a replayed scene under a new
// level number starts empty. The content check refuses a name ending in one of the key
// suffixes (its keys would be another site's); two sites of a scene with one name are refused
// by the GameManager's check.
//
// Unloading. While the truck stands in `buildingTrigger` (one of its colliders at least) and is
// not busy, CoUpdate takes one
// piece per step, kinds in the order Wood, Stone, WoodPlank, Brick, stores the lowered count at
// once and flies the next slot of that kind from the piece's place into its own (the piece is
// destroyed). Each step shortens the pace by kPaceStep: a flight lasts `speed` seconds and the
// pause after it `speed` x kPauseShare; the pace starts again at 1 while the truck is away or
// busy. A count stored before its flight lands is what the next start shows filled.
//
// Completion. When nothing is owed and no flight is running the half-built model shrinks and
// the finished one grows (kScaleDuration each, along the two curves); then the site is stored
// complete, reported, and, if other sites are still open, sets off its confetti kConfettiDelay
// later. A site with everything delivered but not complete runs its completion when it starts.
class Building : public Component, public ContentCheck {
  HW_COMPONENT(Building)
 public:
  static constexpr float kScaleDuration = 0.3f;     // each of the two model scalings
  static constexpr float kConfettiDelay = 1.0f;     // from completion to the site's own confetti
  static constexpr float kFlightHeight = 100.0f;    // the arc's rise over the midpoint
  static constexpr float kPaceStep = 0.95f;         // speed factor per unloading step
  static constexpr float kPauseShare = 0.1f;        // pause after a step: speed x this
  static constexpr float kAwayPause = 0.1f;         // seconds between looks while the truck is away
  static constexpr float kMinFlightFrames = 10.0f;  // a flight lasts at least this many frames
  static constexpr float kMaxFlight = 1000.0f;      // seconds
  static constexpr const char* kKeySuffixes[] = {"_rw", "_rs", "_rwp", "_rb", "_start"};

  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  void Start() override;

  // stored progress (counts are read within 0..slots)
  int RemainedWoods() const;
  int RemainedStones() const;
  int RemainedWoodPlanks() const;
  int RemainedBricks() const;
  int RemainedMaterials() const;  // the sum of the four
  bool Completed() const;
  void SetCompleted(bool completed);
  bool IsCompleting() const { return completing; }

  // the truck, from buildingTrigger (once per collider: unloading stops when the last leaves)
  void OnCarriageEnter(CarriageData& truck);
  void OnCarriageExit(CarriageData& truck);

  // A piece delivered without a truck (tools, tests): stores the count and shows the next slot
  // in place; false when the site needs no more of that kind (or is complete).
  bool DeliverMaterial(const std::string& materialType);

  // Counts and ticks; starts the completion when nothing is owed and no flight runs.
  void UpdateUI();

  // sequences
  Sequence CoUpdate();
  // `piece` is read and destroyed at once; the slot flies from its place into its own.
  Sequence MoveMaterialAnimation(BuildingMaterial* piece, Ref<GameObject> slot);
  Sequence ActiveNextBuilding();

  // How long the next flight lasts: speed, within 10 frames of `frameTime` and kMaxFlight (the
  // lower bound wins when a frame is longer than kMaxFlight / 10).
  static float FlightDuration(float speed, float frameTime);

  // designer-set
  std::vector<Ref<GameObject>> woodsTransforms;  // slots, in filling order
  std::vector<Ref<GameObject>> stonesTransforms;
  std::vector<Ref<GameObject>> woodPlanksTransforms;
  std::vector<Ref<GameObject>> bricksTransforms;
  Ref<BuildingTrigger> buildingTrigger;  // where the truck unloads
  Ref<WorldText> logsTxt;                // remaining counts
  Ref<WorldText> woodPlanksTxt;
  Ref<WorldText> stonesTxt;
  Ref<WorldText> bricksTxt;
  Ref<GameObject> logsTick;  // shown when that kind is complete
  Ref<GameObject> woodPlanksTick;
  Ref<GameObject> stonesTick;
  Ref<GameObject> bricksTick;
  Ref<GameObject> confetti;
  Ref<GameObject> UIParent;  // holds the texts and ticks
  std::string buildingName;  // part of every stored key
  Ref<GameObject> completedBuilding;
  Ref<GameObject> buildingSkinHolder;  // the half-built model holding the slots
  // growth of completedBuilding and shrinking of buildingSkinHolder, time 0..1; a site whose
  // designer drew no curves leaves both scales as they are
  AnimationCurve scaleUpCurve = AnimationCurve::Constant(1.0f);
  AnimationCurve scaleDownCurve = AnimationCurve::Constant(1.0f);
  Ref<GameObject> greenSpace;  // shown around a completed building
  Ref<GameObject> tutorialArrowPos;

  // next slot to fill, per kind
  int lastWoodIndex = 0;
  int lastStoneIndex = 0;
  int lastWoodPlankIndex = 0;
  int lastBrickIndex = 0;
  bool loadWoods = false;             // not read
  bool isLoading = false;             // a collider of the truck is in buildingTrigger
  int BuildingAnimationsCounter = 0;  // slot flights in progress
  Ref<CarriageData> carriage;         // remembered when it enters
  float speed = 1.0f;                 // the pace: seconds of the next flight

 protected:
  // the stored remaining counts
  int remainedWoods() const { return Remained(0); }
  int remainedStones() const { return Remained(1); }
  int remainedWoodPlanks() const { return Remained(2); }
  int remainedBricks() const { return Remained(3); }
  bool startBuilding() const;  // the start key is absent

 private:
  static constexpr int kKinds = 4;
  struct Kind {
    const char* materialType;
    std::vector<Ref<GameObject>>* slots;
    int* nextSlot;
    WorldText* text;
    GameObject* tick;
  };
  struct Keys {
    int level = INT_MIN;
    std::string name;
    std::string remained[kKinds];
    std::string completed;
    std::string start;
  };

  Kind KindAt(int i);
  int SlotCount(int i) const;
  int Remained(int i) const;
  void SetRemained(int i, int count);
  // The slot at the kind's next index, which moves on; null past the list or for a slot that
  // is gone.
  GameObject* TakeSlot(int i);
  const Keys& StoredKeys() const;  // rebuilt when the level number or name changes
  void ReportProgression(bool complete);

  bool completing = false;
  ZoneOccupancy zone;  // the truck's colliders in buildingTrigger
  mutable Keys keys;
};

}  // namespace hw
