/*
 * Runs a construction site from the stored count of pieces each kind still owes. Start turns those
 * counts into the next slot to fill and starts CoUpdate, which pops pieces off the truck, lowers
 * the count and hands each piece to MoveMaterialAnimation. Landings and direct deliveries both end
 * in UpdateUI, the one place that starts ActiveNextBuilding. The kinds are addressed by index 0 to
 * 3, so KindAt, SlotCount and the key suffixes must keep the same order.
 */
#include "buildings/Building.h"

#include <algorithm>

#include "buildings/ArcFlight.h"
#include "buildings/BuildingMaterial.h"
#include "core/LevelNumber.h"
#include "core/PrefFlags.h"
#include "flow/GameManager.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "truck/CarriageData.h"
#include "truck/CarriageTrigger.h"

namespace hw {

HW_DEFINE_COMPONENT(Building)

namespace {
// Indexed like KindAt: wood, stone, plank, brick. Reordering one without the other would make a
// kind read another kind's stored count.
const char* const kRemainedSuffix[] = {"_rw", "_rs", "_rwp", "_rb"};

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Ignores a null object, so callers pass optional scene references unchecked, and skips SetActive
// when the state already matches.
void Show(GameObject* object, bool shown) {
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
  fields("loadWoods", loadWoods);
  fields("speed", speed);
}

void Building::CheckContent(std::vector<std::string>& problems) const {
  // A site's completion key is its level and name with nothing after them. A site named "Hut_rw"
  // on level 3 would store completion under "3_Hut_rw", which is also where "Hut" keeps its wood
  // count.
  for (const char* suffix : kKeySuffixes)
    if (EndsWith(buildingName, suffix))
      problems.push_back("buildingName: '" + buildingName + "' ends in '" + suffix +
                         "', which would read another site's stored progress; rename the site");
  const std::pair<const char*, const AnimationCurve*> curves[] = {
      {"scaleUpCurve", &scaleUpCurve}, {"scaleDownCurve", &scaleDownCurve}};
  for (const auto& [name, curve] : curves) curve->CheckContent(name, problems);
}

// The returned pointers lead into this object, so writing through nextSlot changes the member
// index itself. The default case serves index 3; callers stay below kKinds.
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

// Builds the strings once and reuses them while level and name stay the same: level 3 and "Hut"
// give "3_Hut", "3_Hut_rw" and "3_Hut_start". The reference points at the cache, whose contents
// are replaced when either value changes.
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

// Clamping keeps an edited scene usable: with 5 slots, a stored 9 reads as 5 and a stored -2 as 0.
// A kind without slots reads as 0 and is never owed.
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

// The lower bound is applied last and therefore wins. At 0.02 s per frame the minimum is 0.2 s, so
// a pace of 0.95 stays 0.95 while a pace of 0.1 becomes 0.2.
float Building::FlightDuration(float pace, float frameTime) {
  return std::max(std::min(pace, kMaxFlight), kMinFlightFrames * frameTime);
}

// --- start ----------------------------------------------------------------------------------

void Building::Start() {
  // The key is written on the first start, so later starts of the same site and level don't report
  // the beginning again.
  if (startBuilding()) {
    PrefFlags::SetBool(game().Prefs(), StoredKeys().start, true);
    ReportProgression(false);
  }
  Show(confetti, false);
  // A completed site returns before the trigger is bound and CoUpdate is started, so it takes
  // nothing from the truck.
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
  // Slots fill from the front. With 5 slots and 2 pieces owed the next slot is 3, so slots 3 and 4
  // are hidden and 0 to 2 stay as the scene has them.
  for (int i = 0; i < kKinds; ++i) {
    Kind kind = KindAt(i);
    const int slots = SlotCount(i);
    *kind.nextSlot = slots - Remained(i);
    for (int s = *kind.nextSlot; s < slots; ++s) Show((*kind.slots)[static_cast<size_t>(s)], false);
  }
  StartSequence(CoUpdate());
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

// The carriage reference is kept on exit; isLoading alone tells CoUpdate that the truck has gone.
void Building::OnCarriageExit(CarriageData&) {
  if (zone.Exit()) isLoading = false;
}

// The index moves on even when no slot can be returned. Callers lower the stored count by one
// alongside it, so index plus remaining count stays equal to the slot count.
GameObject* Building::TakeSlot(int i) {
  Kind kind = KindAt(i);
  const int index = *kind.nextSlot;
  *kind.nextSlot = index + 1;
  if (index < 0 || index >= SlotCount(i)) return nullptr;
  return (*kind.slots)[static_cast<size_t>(index)];
}

Sequence Building::CoUpdate() {
  const Seconds away(kAwayPause);
  for (;;) {
    // Ends unloading as soon as the counts reach 0, even with flights still in the air; the last
    // landing starts the completion through UpdateUI.
    if (RemainedMaterials() == 0) co_return;
    CarriageData* truck = carriage;
    if (!isLoading || !truck || truck->IsBusy()) {
      speed = 1.0f;
      co_await away;
      continue;
    }
    // Looks for the first kind that is both owed and on the truck. A kind the truck lacks is
    // passed over, so missing wood doesn't hold up stone.
    for (int i = 0; i < kKinds; ++i) {
      const int remained = Remained(i);
      if (remained <= 0) continue;
      BuildingMaterial* piece = nullptr;
      if (!truck->PopMaterial(KindAt(i).materialType, piece)) continue;
      SetRemained(i, remained - 1);
      if (GameObject* slot = TakeSlot(i)) {
        StartSequence(MoveMaterialAnimation(piece, slot));
      } else {
        // A slot list shorter than its stored count (an edited store): the piece is counted.
        scene().Destroy(piece->gameObject());
        UpdateUI();
      }
      break;
    }
    // From 1 the pace goes to 0.95, then 0.9025, with pauses of 0.095 s and 0.09025 s.
    speed *= kPaceStep;
    co_await Seconds(speed * kPauseShare);
  }
}

Sequence Building::MoveMaterialAnimation(BuildingMaterial* piece, Ref<GameObject> slot) {
  // Counts the flight from its start, because the stored count may already be 0 and UpdateUI must
  // not begin the completion before the last piece lands.
  ++BuildingAnimationsCounter;
  // The piece's pose is copied before it is destroyed; from then on the slot object itself does
  // the flying.
  const Transform& from = piece->transform();
  const glm::vec3 startPos = from.Position();
  const glm::quat startRot = from.Rotation();
  const glm::vec3 startScale = from.LocalScale();
  scene().Destroy(piece->gameObject());
  // The slot's own pose is the destination and has to be read before the loop starts moving it.
  const Transform& to = slot->transform();
  const glm::vec3 endPos = to.Position();
  const glm::quat endRot = to.Rotation();
  const glm::vec3 endScale = to.LocalScale();
  const ArcFlight arc(startPos, endPos, kFlightHeight);
  const float duration = FlightDuration(speed, game().DeltaTime());
  float elapsed = 0.0f;
  const EndOfFrame endOfFrame;
  slot->SetActive(true);
  for (;;) {
    // The slot is looked up again each frame because it may be destroyed in flight. That case also
    // lowers the counter, otherwise the completion would wait forever. Testing before moving gives
    // the final pose at k = 1 its own frame.
    GameObject* flying = slot;
    if (!flying || elapsed >= duration) {
      --BuildingAnimationsCounter;
      UpdateUI();
      co_return;
    }
    elapsed += game().DeltaTime();
    const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
    Transform& t = flying->transform();
    t.SetPosition(arc.At(k));
    t.SetRotation(ArcFlight::Nlerp(startRot, endRot, k));
    t.SetLocalScale(k >= 1.0f ? endScale : glm::mix(startScale, endScale, k));
    co_await endOfFrame;
  }
}

// Refuses pieces during the completion as well, since the completed flag is stored only after both
// scalings. If the slot is gone the piece still counts and the result is true.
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

void Building::UpdateUI() {
  for (int i = 0; i < kKinds; ++i) {
    Kind kind = KindAt(i);
    const int remained = Remained(i);
    if (kind.text) {
      kind.text->SetText(std::to_string(remained));
      Show(&kind.text->gameObject(), remained > 0);
    }
    if (remained == 0) Show(kind.tick, true);
  }
  // Runs after every landing, so the conditions fail until the last flight has ended. The
  // completing and completed checks keep later calls from starting a second completion.
  if (RemainedMaterials() == 0 && BuildingAnimationsCounter == 0 && !completing && !Completed()) {
    Show(UIParent, false);
    StartSequence(ActiveNextBuilding());
  }
}

Sequence Building::ActiveNextBuilding() {
  completing = true;
  const EndOfFrame endOfFrame;
  const std::pair<Ref<GameObject>, const AnimationCurve*> phases[] = {
      {buildingSkinHolder, &scaleDownCurve}, {completedBuilding, &scaleUpCurve}};
  for (int phase = 0; phase < 2; ++phase) {
    const Ref<GameObject>& model = phases[phase].first;
    const AnimationCurve& curve = *phases[phase].second;
    // The curve multiplies the scale the designer gave the model: a scale of 2 with a curve value
    // of 0.5 shows as 1.
    const glm::vec3 recorded = model ? model->transform().LocalScale() : glm::vec3(1.0f);
    if (phase == 1 && model) {
      // Shown at the curve's start, so no frame draws it at full size first.
      model->SetActive(true);
      model->transform().SetLocalScale(recorded * curve.Evaluate(0.0f));
    }
    float elapsed = 0.0f;
    // Time runs on even without a model, so a missing one doesn't shorten its phase. Capping at 1
    // makes the last step use the curve's end: 0.31 s of 0.3 s still evaluates at 1.
    while (elapsed < kScaleDuration) {
      co_await endOfFrame;
      elapsed += game().DeltaTime();
      if (GameObject* m = model)
        m->transform().SetLocalScale(recorded *
                                     curve.Evaluate(std::min(elapsed / kScaleDuration, 1.0f)));
    }
  }
  Show(buildingSkinHolder, false);
  SetCompleted(true);
  completing = false;
  ReportProgression(true);
  const GameManager* manager = GameManager::Instance();
  // Without a manager the count is 0, which skips the site's own confetti.
  const int remainedBuildings = manager ? manager->RemainedBuildings() : 0;
  Show(greenSpace, true);
  if (remainedBuildings > 0) {
    co_await Seconds(kConfettiDelay);
    Show(confetti, true);
  }
  StopAllSequences();
}

}  // namespace hw
