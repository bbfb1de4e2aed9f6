/*
 * Collects a building's price from the truck piece by piece and keeps the progress in the stored
 * prefs. Start names the price entries, subscribes to the trigger and launches LoadMaterials. The
 * trigger handlers only record that a truck is there; the sequence polls this, lowers the stored
 * amounts and calls Unlock. No unlocked flag is kept: IsUnlocked works the answer out anew from
 * the amounts, so changing an amount is enough to change it.
 */
#include "buildings/TaskableBuilding.h"

#include <algorithm>

#include "buildings/Yard.h"
#include "core/BuildingMaterial.h"
#include "core/Feedback.h"
#include "core/Values.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw {

HW_DEFINE_COMPONENT(CarpentryBuilding)
HW_DEFINE_COMPONENT(BrickFactoryBuilding)

void TaskableBuilding::Reflect(Fields& fields) {
  fields("defaultActive", defaultActive);
  fields("defaultUnlocked", defaultUnlocked);
  fields("requiredBuildingMaterials", requiredBuildingMaterials);
  fields("lockedContent", lockedContent);
  fields("unlockedContent", unlockedContent);
  fields("unlockAnimator", unlockAnimator);
  fields("carriageTrigger", carriageTrigger);
  fields("UIAnimator", UIAnimator);
  fields("tutorialArrowPos", tutorialArrowPos);
}

void TaskableBuilding::CheckContent(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < requiredBuildingMaterials.size(); ++i) {
    const RequiredBuildingMaterial& entry = requiredBuildingMaterials[i];
    const std::string at = "requiredBuildingMaterials[" + std::to_string(i) + "]";
    if (!entry.buildingMaterial) {
      problems.push_back(at + ".buildingMaterial: every price entry needs a piece template");
      continue;
    }
    // Compares each entry with the ones before it, so a pair is reported once, at the later entry.
    // Three entries of one kind give three problems: [1] against [0], then [2] against [0] and
    // against [1].
    for (size_t j = 0; j < i; ++j)
      if (std::string(requiredBuildingMaterials[j].MaterialType()) == entry.MaterialType())
        problems.push_back(at + ".buildingMaterial: a second entry of '" + entry.MaterialType() +
                           "' (first at [" + std::to_string(j) +
                           "]); entries of one kind share one stored amount: add the amounts");
  }
}

void TaskableBuilding::RegisterHandlers(HandlerTable& table) {
  table.Add<TaskableBuilding>("OnUnlockAnimationEnd", &TaskableBuilding::OnUnlockAnimationEnd);
}

// --- reveal and unlock ----------------------------------------------------------------------

const std::string& TaskableBuilding::ActiveKey() const {
  if (activeKey.empty()) activeKey = BuildingName() + "_Active";
  return activeKey;
}

bool TaskableBuilding::IsActive() const {
  return PrefFlags::GetBool(game().Prefs(), ActiveKey(), defaultActive);
}

void TaskableBuilding::SetIsActive(bool active) {
  if (Animator* animator = unlockAnimator) animator->SetBool("Active", active);
  PrefFlags::SetBool(game().Prefs(), ActiveKey(), active);
}

bool TaskableBuilding::IsUnlocked() const {
  if (defaultUnlocked || requiredBuildingMaterials.empty()) return true;
  return std::all_of(requiredBuildingMaterials.begin(), requiredBuildingMaterials.end(),
                     [](const RequiredBuildingMaterial& entry) { return entry.Amount() == 0; });
}

void TaskableBuilding::Unlock() {
  if (Animator* animator = unlockAnimator) animator->SetBool("Unlocked", IsUnlocked());
}

void TaskableBuilding::OnUnlockAnimationEnd() {}

// --- first frame ----------------------------------------------------------------------------

void TaskableBuilding::Start() {
  // Has to come before IsUnlocked: reading an amount needs the owner's name and the store that
  // Init supplies.
  for (RequiredBuildingMaterial& entry : requiredBuildingMaterials)
    entry.Init(BuildingName(), game().Prefs());
  const bool unlocked = IsUnlocked();
  if (GameObject* locked = lockedContent) locked->SetActive(!unlocked);
  if (GameObject* open = unlockedContent) open->SetActive(unlocked);
  if (CarriageTrigger* trigger = carriageTrigger) {
    trigger->OnCarriageEnter += Bind(this, &TaskableBuilding::EnterHandler);
    trigger->OnCarriageExit += Bind(this, &TaskableBuilding::ExitHandler);
  }
  if (Animator* animator = unlockAnimator) {
    animator->SetBool("Active", IsActive());
    animator->SetBool("Unlocked", unlocked);
  }
  StartSequence(LoadMaterials());
}

// --- the truck ------------------------------------------------------------------------------

void TaskableBuilding::OnCarriageEnter(CarriageData& truck) {
  // Counted before the locked test, because exits are counted in either state and each needs its
  // enter; otherwise CarriageInside would be wrong after an unlock.
  zone.Enter();
  if (IsUnlocked()) return;
  carriage = &truck;
  isLoading = true;
}

void TaskableBuilding::OnCarriageExit(CarriageData&) {
  if (zone.Exit()) isLoading = false;
}

Sequence TaskableBuilding::LoadMaterials() {
  // Already unlocked when the level starts: leaves before the loop, so the completion sound, the
  // vibration and the Unlock call belong only to a price paid off during play. Start has set the
  // animator for this case.
  if (IsUnlocked()) co_return;
  const EndOfFrame endOfFrame;
  for (;;) {
    // With amounts of 2 and 1 and both kinds on board, the first pass takes one of each (1 and 0
    // left), the second takes one more (0 and 0), and this check succeeds a frame later, after the
    // last piece has landed.
    if (IsUnlocked()) {  // paid in full here
      AudioPlayer::Play(Cue::SiteComplete);
      Vibration::Vibrate(game(), Vibration::kCompleteMs);
      Unlock();
      co_return;
    }
    if (isLoading && IsActive()) {
      for (RequiredBuildingMaterial& entry : requiredBuildingMaterials) {
        // Amount and truck are read for each entry, not once per pass, since the flight awaited
        // for an earlier entry lets frames go by.
        const int amount = entry.Amount();
        CarriageData* truck = carriage;
        if (amount <= 0 || !truck) continue;
        BuildingMaterial* piece = nullptr;
        if (!truck->PopMaterial(entry.MaterialType(), piece)) continue;
        entry.SetAmount(amount - 1);  // paid as it leaves the truck
        // Awaited, so this loop has one piece in the air at a time; at 0.1 s a flight, that is at
        // most about ten pieces a second.
        co_await LoadMaterialAnimation(piece, &gameObject());
        entry.ShowAmount();
        AudioPlayer::PlayRising(Cue::Payment);
        if (Animator* bounce = UIAnimator) bounce->SetTrigger("Bounce");
      }
    }
    co_await endOfFrame;
  }
}

Sequence TaskableBuilding::LoadMaterialAnimation(Ref<BuildingMaterial> piece,
                                                 Ref<GameObject> target) {
  if (!piece || !target) co_return;
  Transform& t = piece->transform();
  t.SetParent(nullptr, true);  // off the truck: its cargo may be re-laid under it
  ArcFlight flight(t.Position(), target->transform().Position(), kFlightHeight, kFlightDuration);
  const EndOfFrame endOfFrame;
  for (;;) {
    // Read again after every wait: if the reference has become empty meanwhile, the flight ends
    // here and LoadMaterials goes on with the text and the sound.
    BuildingMaterial* flying = piece;
    if (!flying) co_return;
    flight.Step(flying->transform(), game().DeltaTime());
    co_await endOfFrame;
    if (flight.Landed()) break;
  }
  if (BuildingMaterial* landed = piece) scene().Destroy(landed->gameObject());
}

// --- the carpentry --------------------------------------------------------------------------

void CarpentryBuilding::Awake() {
  game().SetManager(this);
}

void CarpentryBuilding::OnDestroy() {
  game().ClearManager(this);
}

}  // namespace hw
