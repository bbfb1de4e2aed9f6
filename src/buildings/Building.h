#pragma once
// Construction sites and the win: what a site still needs (RequiredBuildingMaterial), the
// site (Building) and the manager that wins the level when every site is complete (GameManager).
#include <climits>
#include <string>
#include <vector>

#include "buildings/Yard.h"
#include "core/BuildingMaterial.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/render/WorldText.h"
#include "truck/Triggers.h"

namespace hw {

class Fields;
class PrefStore;

// One entry of an unlockable building's price: a kind and the amount still owed, stored under
// "L{0}_{1}_{2}" ({0} the level number, {1} the owning building's name, {2} the kind's key),
// default `_amount`. Only usable after Init, which names the owner and the store.
//
// The stored amount is read within 0.._amount (an edited store cannot owe more than the price,
// nor less than nothing), so a building unlocks exactly when every entry reads 0.
struct RequiredBuildingMaterial {
  // Names the owner, then shows the stored amount in amountTxt.
  void Init(const std::string& parentBuildingName, PrefStore& prefs);

  int Amount() const;
  void SetAmount(int amount);        // stores; the text follows at ShowAmount
  void ShowAmount();                 // the stored amount, as a plain decimal number, in amountTxt
  const char* MaterialType() const;  // "" without a template
  // Takes one piece of `materialType` off the amount: false (nothing changed) for another kind
  // or when nothing is owed; otherwise stores the amount minus 1, shows it and returns true.
  bool LoadBuildingMaterial(const std::string& materialType);
  const std::string& PrefsKey() const;  // built again only when the level or the kind changes

  void Reflect(Fields& fields);

  // designer-set
  Ref<BuildingMaterial> buildingMaterial;  // a piece template: gives the kind
  int _amount = 0;                         // the price of this kind
  Ref<WorldText> amountTxt;

 private:
  std::string parentBuildingName;
  PrefStore* prefs = nullptr;  // the Game's store, from Init
  // PrefsKey's last result and what it was built from (amounts are read every frame)
  mutable std::string key;
  mutable int keyLevel = 0;
  mutable const char* keyMaterialType = nullptr;  // nullptr: not built since Init
};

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
// busy. A count stored before its flight lands is what the next start shows filled. The arc
// rises `flightHeight` over its midpoint (kFlightHeight unless the site says otherwise: the
// shipped sites keep it low enough to stay under the cameras).
//
// The counts over the site follow the pieces as they land: a kind's text shows what is still
// owed plus the pieces of that kind in the air, so it goes down by one at each landing
// (OnPieceLanded, the moment a landing sound or effect hooks onto), and its tick shows once
// the last piece of the kind has landed.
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
  // A slot of kind `kind` (0..3: wood, stone, plank, brick) has landed: its count goes down.
  void OnPieceLanded(int kind);
  // What the count of kind `kind` shows: owed plus in the air.
  int ShownCount(int kind) const;

  // sequences
  Sequence CoUpdate();
  // `piece` is read and destroyed at once; the slot flies from its place into its own. `kind`
  // (0..3) is counted in the air until it lands; -1 counts nothing.
  Sequence MoveMaterialAnimation(BuildingMaterial* piece, Ref<GameObject> slot, int kind = -1);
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
  float flightHeight = kFlightHeight;  // the arc's rise over the midpoint of its ends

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
  int inFlight[kKinds] = {0, 0, 0, 0};  // slots in the air, per kind
  ZoneOccupancy zone;                   // the truck's colliders in buildingTrigger
  mutable Keys keys;
};

class GameObject;

// Watches the construction sites of a level and stages the win. Placed above every site of the
// level in the hierarchy; publishes itself as `Instance`.
//
// Every frame: once no site is incomplete it invokes the prepare-to-victory event (only the
// first call of the level raises it) and orbits the camera rig at 20 degrees per second; until
// then it follows `lastBuilding`, the site the victory shot will show.
//
// `lastBuilding` starts at the first site. When it is complete it moves to the first incomplete
// site that still needs material; when every incomplete site already has all its material
// (they are playing their completion), to the first incomplete site, so it ends on the site
// completed last. A scene without any site is logged and never won. The content check refuses
// a scene in which two sites share one name (they would share their stored progress).
//
// At the win the confetti moves to the site completed last (its own position) and goes off
// kConfettiDelay later; the camera rig moves over the site, keeping its height, and orbits it.
class GameManager : public Component, public ContentCheck {
  HW_COMPONENT(GameManager)
 public:
  static constexpr float kOrbitSpeed = 20.0f;    // degrees per second about the rig's up axis
  static constexpr float kConfettiDelay = 0.5f;  // seconds from the win to the confetti

  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // class-level
  static GameManager* Instance() { return Game::CurrentManager<GameManager>(); }

  // victory staging
  void OnBuildingsFinished();  // the prepare-to-victory listener
  void ActivateConfetties();   // shows confettiParticles

  // queries
  int RemainedBuildings() const;  // sites whose Completed is false
  const std::vector<Ref<Building>>& Buildings() const { return buildings; }
  Building* LastBuilding() const { return lastBuilding.get(); }
  // The victory camera's look-at target, set at the win (also on the victory camera's
  // VirtualCamera, when it has one).
  GameObject* VictoryLookAt() const { return victoryLookAt.get(); }

  // designer-set
  Ref<GameObject> cameraTransform;    // the rig moved to the last site and orbited
  Ref<GameObject> confettiParticles;  // hidden until the victory shot
  Ref<GameObject> victoryCamera;      // inactive until the victory shot

 private:
  std::vector<Ref<Building>> buildings;  // active sites at and below this object, hierarchy order
  Ref<Building> lastBuilding;
  Ref<GameObject> victoryLookAt;
};

}  // namespace hw
