/*
 * Runs construction sites that take pieces from the truck, and the manager that decides when a
 * level is won. Progress lives in the preference store under keys made from the level and the
 * site's name, so a site resumes where it stopped. A piece taken from the truck lowers the stored
 * count at once and then flies to its slot; when nothing remains and nothing is in flight, the
 * completion plays and stores the finished flag. The manager reads those flags in its update,
 * follows one open site at a time and raises the victory event once none is open.
 */
#include "buildings/Building.h"

#include <algorithm>

#include "buildings/Yard.h"
#include "core/BuildingMaterial.h"
#include "core/Events.h"
#include "core/Feedback.h"
#include "core/Values.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/VirtualCamera.h"
#include "platform/services/Services.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw {

void RequiredBuildingMaterial::Reflect(Fields& fields) {
  fields("buildingMaterial", buildingMaterial);
  fields("_amount", _amount);
  fields("amountTxt", amountTxt);
}

void RequiredBuildingMaterial::Init(const std::string& name, PrefStore& store) {
  parentBuildingName = name;
  prefs = &store;
  // Forces PrefsKey to build a new key: its check compares only the level and the material, so a
  // changed parent name alone would go unnoticed.
  keyMaterialType = nullptr;
  ShowAmount();
}

// Returns a cached key, rebuilt when the level or the material changes. Materials are compared by
// address, not by text. On level 3 with the parent name "Barn" the key is "L3_Barn_" followed by
// the material type.
const std::string& RequiredBuildingMaterial::PrefsKey() const {
  const int level = LevelNumber::Value();
  const char* materialType = MaterialType();  // the kinds' names are constants
  if (keyMaterialType != materialType || keyLevel != level) {
    key = "L" + std::to_string(level) + "_" + parentBuildingName + "_" + materialType;
    keyLevel = level;
    keyMaterialType = materialType;
  }
  return key;
}

const char* RequiredBuildingMaterial::MaterialType() const {
  const BuildingMaterial* piece = buildingMaterial;
  return piece ? piece->MaterialType() : "";
}

// With nothing stored the full price is due. A stored count is held between 0 and the price: with
// _amount 5, a stored 8 reads as 5 and a stored -1 as 0. A negative price counts as 0, which also
// keeps the bounds of the clamp in order.
int RequiredBuildingMaterial::Amount() const {
  const int price = std::max(_amount, 0);
  if (!prefs) return price;
  return std::clamp(prefs->GetInt(PrefsKey(), _amount), 0, price);
}

void RequiredBuildingMaterial::SetAmount(int amount) {
  if (prefs) prefs->SetInt(PrefsKey(), amount);
}

void RequiredBuildingMaterial::ShowAmount() {
  if (WorldText* text = amountTxt) text->SetText(std::to_string(Amount()));
}

// Takes one unit off the amount due. Returns false, with nothing changed, for another material or
// when nothing is due any more.
bool RequiredBuildingMaterial::LoadBuildingMaterial(const std::string& materialType) {
  if (materialType != MaterialType()) return false;
  const int amount = Amount();
  if (amount <= 0) return false;
  SetAmount(amount - 1);
  ShowAmount();
  return true;
}

HW_DEFINE_COMPONENT(Building)

namespace {
// In the order of the kind indices that KindAt and SlotCount use: wood, stone, wood plank, brick.
// Reordering one of them alone would mix up the stored counts.
const char* const kRemainedSuffix[] = {"_rw", "_rs", "_rwp", "_rb"};

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void Show(GameObject* object, bool shown) {
  // SetActive is called only on a real change, so callers may repeat the same state freely; an
  // empty reference is accepted too.
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
}  // namespace

void Building::Reflect(Fields& fields) {
  fields("woodsTransforms", woodsTransforms);
  fields("stonesTransforms", stonesTransforms);
  fields("woodPlanksTransforms", woodPlanksTransforms);
  fields("bricksTransforms", bricksTransforms);
  fields("buildingTrigger", buildingTrigger);
  fields("logsTxt", logsTxt);
  fields("woodPlanksTxt", woodPlanksTxt);
  fields("stonesTxt", stonesTxt);
  fields("bricksTxt", bricksTxt);
  fields("logsTick", logsTick);
  fields("woodPlanksTick", woodPlanksTick);
  fields("stonesTick", stonesTick);
  fields("bricksTick", bricksTick);
  fields("confetti", confetti);
  fields("UIParent", UIParent);
  fields("buildingName", buildingName);
  fields("completedBuilding", completedBuilding);
  fields("buildingSkinHolder", buildingSkinHolder);
  fields("scaleUpCurve", scaleUpCurve);
  fields("scaleDownCurve", scaleDownCurve);
  fields("greenSpace", greenSpace);
  fields("tutorialArrowPos", tutorialArrowPos);
  fields("flightHeight", flightHeight);
  fields("loadWoods", loadWoods);
  fields("speed", speed);
}

void Building::CheckContent(std::vector<std::string>& problems) const {
  // The finished flag's key is the bare level and name, and the counts add a suffix to it. On
  // level 1 a site "Barn_rw" would keep its flag under "1_Barn_rw", which is also the wood count
  // of the site "Barn".
  for (const char* suffix : kKeySuffixes)
    if (EndsWith(buildingName, suffix))
      problems.push_back("buildingName: '" + buildingName + "' ends in '" + suffix +
                         "', which would read another site's stored progress; rename the site");
  const std::pair<const char*, const AnimationCurve*> curves[] = {
      {"scaleUpCurve", &scaleUpCurve}, {"scaleDownCurve", &scaleDownCurve}};
  for (const auto& [name, curve] : curves) curve->CheckContent(name, problems);
}

// Ties an index to the material, slots, counter, text and tick of one kind. The slot list and the
// counter are pointers into this building, so writing through them changes the building itself.
// Callers keep the index within 0 to 3, as the default case takes any other number for brick.
Building::Kind Building::KindAt(int i) {
  switch (i) {
    case 0:
      return {MaterialTypes::kWood, &woodsTransforms, &lastWoodIndex, logsTxt, logsTick};
    case 1:
      return {MaterialTypes::kStone, &stonesTransforms, &lastStoneIndex, stonesTxt, stonesTick};
    case 2:
      return {MaterialTypes::kWoodPlank, &woodPlanksTransforms, &lastWoodPlankIndex, woodPlanksTxt,
              woodPlanksTick};
    default:
      return {MaterialTypes::kBrick, &bricksTransforms, &lastBrickIndex, bricksTxt, bricksTick};
  }
}

int Building::SlotCount(int i) const {
  const std::vector<Ref<GameObject>>* lists[] = {&woodsTransforms, &stonesTransforms,
                                                 &woodPlanksTransforms, &bricksTransforms};
  return static_cast<int>(lists[i]->size());
}

// Built again only when the level or the site's name changes, as the counts are read many times a
// frame. For level 2 and the name "Barn" the keys are "2_Barn" for the flag, "2_Barn_rw" for the
// wood count and "2_Barn_start" for the start mark.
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
  // A site with no stored count needs a piece for each slot. Clamping covers a slot list that was
  // shortened after the count was stored: 9 stored with 6 slots reads as 6.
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
  // Only the presence of the key matters, not its value. Start writes it, so this holds until the
  // site's first start on this level.
  return !game().Prefs().HasKey(StoredKeys().start);
}

void Building::ReportProgression(bool complete) {
  game().GetAnalytics().Progression(
      complete ? ProgressionStatus::Complete : ProgressionStatus::Start,
      "Level_" + std::to_string(LevelNumber::Value()), "Building_" + buildingName, 0);
}

float Building::FlightDuration(float pace, float frameTime) {
  // The lower bound is applied last and therefore wins: when frames are long, a flight may last
  // longer than kMaxFlight so that it still spans kMinFlightFrames frames.
  return std::max(std::min(pace, kMaxFlight), kMinFlightFrames * frameTime);
}

// --- start ----------------------------------------------------------------------------------

void Building::Start() {
  if (startBuilding()) {
    PrefFlags::SetBool(game().Prefs(), StoredKeys().start, true);
    ReportProgression(false);
  }
  Show(confetti, false);
  // A finished site only sets up its final look. It returns before subscribing to the trigger or
  // starting the loading loop, so it takes no more pieces from the truck.
  if (Completed()) {
    Show(UIParent, false);
    Show(completedBuilding, true);
    Show(greenSpace, true);
    Show(buildingSkinHolder, false);
    return;
  }
  if (BuildingTrigger* trigger = buildingTrigger) {
    trigger->OnCarriageEnter += Bind(this, &Building::OnCarriageEnter);
    trigger->OnCarriageExit += Bind(this, &Building::OnCarriageExit);
  }
  for (int i = 0; i < kKinds; ++i) {
    Kind kind = KindAt(i);
    const int slots = SlotCount(i);
    *kind.nextSlot = slots - Remained(i);
    // Slots fill from the front of the list, so the open ones are at its end: with 10 slots and 4
    // remaining, the next slot is 6, and slots 6 to 9 are hidden.
    for (int s = *kind.nextSlot; s < slots; ++s) Show((*kind.slots)[static_cast<size_t>(s)], false);
  }
  StartSequence(CoUpdate());
  // This can already start the completion: if the game was closed after the last piece was taken
  // but before the flag was stored, the counts are 0 and the site is still open.
  UpdateUI();
  // The completion shows the finished model in its second phase, after its first wait.
  Show(completedBuilding, false);
  Show(greenSpace, false);
}

// --- the truck ------------------------------------------------------------------------------

void Building::OnCarriageEnter(CarriageData& truck) {
  zone.Enter();
  isLoading = true;
  carriage = &truck;
}

void Building::OnCarriageExit(CarriageData&) {
  // Loading stops only when the zone reports a true exit. The carriage reference is kept, so
  // CoUpdate has to check isLoading as well.
  if (zone.Exit()) isLoading = false;
}

// Moves the counter on even when the index is outside the list, and then returns null; callers
// must handle a null slot. CoUpdate and DeliverMaterial share this counter, so they never fill the
// same slot twice.
GameObject* Building::TakeSlot(int i) {
  Kind kind = KindAt(i);
  const int index = *kind.nextSlot;
  *kind.nextSlot = index + 1;
  if (index < 0 || index >= SlotCount(i)) return nullptr;
  return (*kind.slots)[static_cast<size_t>(index)];
}

// The loading loop: each pass takes at most one piece from the truck, trying the kinds in index
// order, then pauses. It ends for good once the stored counts are all 0, even if pieces are still
// flying.
Sequence Building::CoUpdate() {
  const Seconds away(kAwayPause);
  for (;;) {
    if (RemainedMaterials() == 0) co_return;
    CarriageData* truck = carriage;
    if (!isLoading || !truck || truck->IsBusy()) {
      // The pace starts afresh whenever the truck is away or busy; it sets both the pause between
      // pieces and the flight time.
      speed = 1.0f;
      co_await away;
      continue;
    }
    for (int i = 0; i < kKinds; ++i) {
      const int remained = Remained(i);
      if (remained <= 0) continue;
      BuildingMaterial* piece = nullptr;
      if (!truck->PopMaterial(KindAt(i).materialType, piece)) continue;
      // Stored before the flight begins, so a piece in the air when the game closes is not asked
      // for again.
      SetRemained(i, remained - 1);
      if (GameObject* slot = TakeSlot(i)) {
        StartSequence(MoveMaterialAnimation(piece, slot, i));
      } else {
        // A slot list shorter than its stored count (an edited store): the piece is counted.
        scene().Destroy(piece->gameObject());
        UpdateUI();
      }
      break;
    }
    speed *= kPaceStep;
    co_await Seconds(speed * kPauseShare);
  }
}

// The slot's own object makes the flight: the carried piece gives its position, rotation and scale
// and is destroyed, then the slot is shown and moved from there to its own place. The slot's pose
// must be read before the first step moves it.
Sequence Building::MoveMaterialAnimation(BuildingMaterial* piece, Ref<GameObject> slot, int kind) {
  ++BuildingAnimationsCounter;
  // A kind out of range still flies but is left out of inFlight, so it never indexes past the
  // array.
  if (kind < 0 || kind >= kKinds) kind = -1;
  if (kind >= 0) ++inFlight[kind];
  const Transform& from = piece->transform();
  const glm::vec3 startPos = from.Position();
  const glm::quat startRot = from.Rotation();
  const glm::vec3 startScale = from.LocalScale();
  scene().Destroy(piece->gameObject());
  const Transform& to = slot->transform();
  const glm::vec3 endPos = to.Position();
  const glm::quat endRot = to.Rotation();
  const glm::vec3 endScale = to.LocalScale();
  ArcFlight flight(startPos, endPos, flightHeight, FlightDuration(speed, game().DeltaTime()));
  flight.Turning(startRot, endRot).Scaling(startScale, endScale);
  const EndOfFrame endOfFrame;
  slot->SetActive(true);
  for (;;) {
    // Read again on each frame, because the slot may be destroyed in mid-flight. The flight then
    // ends without a sound but is still counted as landed, or the completion would wait forever.
    GameObject* flying = slot;
    if (!flying || flight.Landed()) {
      if (flying) AudioPlayer::PlayRising(Cue::Piece);
      // Lowered before OnPieceLanded, whose UpdateUI starts the completion only when this counter
      // is 0.
      --BuildingAnimationsCounter;
      OnPieceLanded(kind);
      co_return;
    }
    flight.Step(flying->transform(), game().DeltaTime());
    co_await endOfFrame;
  }
}

// Delivers one piece at once, without truck or flight. Returns false when the site is finished or
// finishing, when the material is unknown, or when none of that kind is needed.
bool Building::DeliverMaterial(const std::string& materialType) {
  if (completing || Completed()) return false;
  for (int i = 0; i < kKinds; ++i) {
    if (materialType != KindAt(i).materialType) continue;
    const int remained = Remained(i);
    if (remained <= 0) return false;
    SetRemained(i, remained - 1);
    Show(TakeSlot(i), true);
    UpdateUI();
    return true;
  }
  return false;
}

// --- counts and completion ------------------------------------------------------------------

void Building::OnPieceLanded(int kind) {
  if (kind >= 0 && kind < kKinds && inFlight[kind] > 0) --inFlight[kind];
  UpdateUI();
}

// Pieces in the air still count as missing, so the number drops on landing. With 5 remaining, a
// take stores 4 and puts 1 in flight, which still shows 5; the landing shows 4.
int Building::ShownCount(int kind) const {
  if (kind < 0 || kind >= kKinds) return 0;
  return Remained(kind) + inFlight[kind];
}

void Building::UpdateUI() {
  for (int i = 0; i < kKinds; ++i) {
    Kind kind = KindAt(i);
    const int remained = ShownCount(i);
    if (kind.text) {
      kind.text->SetText(std::to_string(remained));
      Show(&kind.text->gameObject(), remained > 0);
    }
    if (remained == 0) Show(kind.tick, true);
  }
  // The completion waits for the stored counts and for the flights. The completing flag covers the
  // time while it plays and the stored flag the time after, so later calls do not start it again.
  if (RemainedMaterials() == 0 && BuildingAnimationsCounter == 0 && !completing && !Completed()) {
    Show(UIParent, false);
    StartSequence(ActiveNextBuilding());
  }
}

// Scales the construction model by one curve, then the finished model by the other. The finished
// flag is stored only after both phases, so a game closed halfway plays the completion again at
// the next start.
Sequence Building::ActiveNextBuilding() {
  completing = true;
  AudioPlayer::Play(Cue::SiteComplete);
  Vibration::Vibrate(game(), Vibration::kCompleteMs);
  const EndOfFrame endOfFrame;
  const std::pair<Ref<GameObject>, const AnimationCurve*> phases[] = {
      {buildingSkinHolder, &scaleDownCurve}, {completedBuilding, &scaleUpCurve}};
  for (int phase = 0; phase < 2; ++phase) {
    const Ref<GameObject>& model = phases[phase].first;
    const AnimationCurve& curve = *phases[phase].second;
    // The curves multiply the model's own scale: a model at scale 2 stands at 2.3 where the curve
    // reads 1.15. A phase without a model still takes its full time.
    const glm::vec3 recorded = model ? model->transform().LocalScale() : glm::vec3(1.0f);
    if (phase == 1 && model) {
      // Shown at the curve's start, so no frame draws it at full size first.
      model->SetActive(true);
      model->transform().SetLocalScale(recorded * curve.Evaluate(0.0f));
    }
    float elapsed = 0.0f;
    while (elapsed < kScaleDuration) {
      co_await endOfFrame;
      elapsed += game().DeltaTime();
      // Capped at 1, so the last step of a phase lands on the curve's value at time 1 however long
      // the frame was.
      if (GameObject* m = model)
        m->transform().SetLocalScale(recorded *
                                     curve.Evaluate(std::min(elapsed / kScaleDuration, 1.0f)));
    }
  }
  Show(buildingSkinHolder, false);
  // Stored before completing is cleared, so there is no moment when both are false and UpdateUI
  // could start over. It also comes before the count below, which must no longer include this
  // site.
  SetCompleted(true);
  completing = false;
  ReportProgression(true);
  const GameManager* manager = GameManager::Instance();
  const int remainedBuildings = manager ? manager->RemainedBuildings() : 0;
  Show(greenSpace, true);
  // The site's own confetti is for a level that goes on; after the last site the manager shows its
  // own.
  if (remainedBuildings > 0) {
    co_await Seconds(kConfettiDelay);
    Show(confetti, true);
  }
  StopAllSequences();
}

HW_DEFINE_COMPONENT(GameManager)

void GameManager::Reflect(Fields& fields) {
  fields("cameraTransform", cameraTransform);
  fields("confettiParticles", confettiParticles);
  fields("victoryCamera", victoryCamera);
}

void GameManager::CheckContent(std::vector<std::string>& problems) const {
  const std::vector<Building*> sites = gameObject().GetScene().FindObjectsOfType<Building>(true);
  // Each site is compared with those before it and reported at most once: three sites sharing a
  // name give two problems.
  for (size_t i = 0; i < sites.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (sites[j]->buildingName == sites[i]->buildingName) {
        problems.push_back("buildings: the sites " + sites[j]->gameObject().Path() + " and " +
                           sites[i]->gameObject().Path() + " share the name '" +
                           sites[i]->buildingName + "' and so their stored progress; rename one");
        break;
      }
}

void GameManager::Awake() {
  game().SetManager(this);
  if (confettiParticles) confettiParticles->SetActive(false);
  buildings.clear();
  for (Building* building : gameObject().GetComponentsInChildren<Building>())
    buildings.emplace_back(building);
}

void GameManager::Start() {
  // With no site, lastBuilding stays empty and Update returns at once. Otherwise a level without
  // sites would count as complete, since its loop would find none open.
  lastBuilding = buildings.empty() ? Ref<Building>() : buildings.front();
  if (!lastBuilding)
    game().GetLog().Line("GameManager: no active construction site at or below " +
                         gameObject().Path() + "; the level cannot be won");
  GamePrepareToVictoryEvent::Register(Bind(this, &GameManager::OnBuildingsFinished));
}

void GameManager::Update() {
  if (!lastBuilding) return;
  bool allComplete = true;
  for (const Ref<Building>& building : buildings) {
    if (!building->Completed()) {
      allComplete = false;
      break;
    }
  }
  if (allComplete) {
    GamePrepareToVictoryEvent::Invoke();
    // This branch runs on every frame while all sites are complete, so the camera keeps turning.
    // Scaling by the frame time keeps its speed the same at any frame rate.
    if (cameraTransform)
      cameraTransform->transform().Rotate({0, 1, 0}, kOrbitSpeed * game().DeltaTime(), Space::Self);
    return;
  }
  // The manager stays with its site until that one is complete, so the last site to finish is
  // still in lastBuilding when victory comes.
  if (!lastBuilding->Completed()) return;
  // The first open site that still needs material, else the first open site (it is playing
  // its completion). Complete sites are passed over even when their counts say otherwise (a
  // flag stored without its counts, or slots added to a finished building).
  Ref<Building> firstOpen;
  for (const Ref<Building>& building : buildings) {
    if (building->Completed()) continue;
    if (!firstOpen) firstOpen = building;
    if (building->RemainedMaterials() > 0) {
      lastBuilding = building;
      return;
    }
  }
  // Reached when no open site needs material. It is not empty here, because the loop above has
  // already found an open site.
  lastBuilding = firstOpen;
}

void GameManager::OnDestroy() {
  game().ClearManager(this);
}

void GameManager::OnBuildingsFinished() {
  if (!lastBuilding) return;
  const Transform& site = lastBuilding->transform();
  const glm::vec3 sitePosition = site.Position();
  // At the finished site itself: the sites of a level share one parent (the level's list of
  // sites), which stands wherever the designers put the list, not at any building.
  if (confettiParticles) confettiParticles->transform().SetPosition(sitePosition);
  if (cameraTransform) {
    Transform& rig = cameraTransform->transform();
    // The rig moves over the site but keeps its own height.
    rig.SetPosition({sitePosition.x, rig.Position().y, sitePosition.z});
  }
  victoryLookAt = &lastBuilding->gameObject();
  // The target is set before the camera is switched on below, so it does not start out looking
  // elsewhere.
  if (victoryCamera)
    if (auto* camera = victoryCamera->GetComponent<VirtualCamera>())
      camera->SetLookAt(victoryLookAt);
  Invoke(&GameManager::ActivateConfetties, kConfettiDelay);
  if (victoryCamera) victoryCamera->SetActive(true);
}

void GameManager::ActivateConfetties() {
  if (confettiParticles) confettiParticles->SetActive(true);
}

// ActiveNextBuilding calls this after storing its own flag, so 0 means that the site just finished
// was the last one.
int GameManager::RemainedBuildings() const {
  int remained = 0;
  for (const Ref<Building>& building : buildings)
    if (!building->Completed()) ++remained;
  return remained;
}

}  // namespace hw
