/*
 * Runs the cut and regrowth of one source as a single sequence. OnCarriageEnter raises the
 * IsCutting flags and starts Cutting, which counts `t` up to cuttingDuration, calls Complete and
 * then waits in Grow. OnCarriageExit only lowers the flags, and the sequence ends itself when it
 * next tests them. Update works beside it, using the same flags to hold or release the truck.
 * Awake must come before Start, because the power formula scales the duration saved there.
 */
#include "fields/BuildingMaterialSourceSkin.h"

#include <algorithm>

#include "core/GameResourceManager.h"
#include "flow/AudioPlayer.h"
#include "flow/Vibration.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/services/AudioClip.h"
#include "truck/TruckSpecs.h"

namespace hw {

namespace {
TruckSpecs* CurrentSpecs() {
  GameResourceManager* manager = GameResourceManager::Instance();
  return manager ? manager->truckSpecs : nullptr;
}

// Clamping `k` keeps a long frame from overshooting: 3 s at 0.5 per second gives 1.5, taken as 1.
float Lerp(float a, float b, float k) {
  return a + (b - a) * std::clamp(k, 0.0f, 1.0f);
}
}  // namespace

void BuildingMaterialSourceSkin::Reflect(Fields& fields) {
  fields("cuttingDuration", cuttingDuration);
  fields("growDelay", growDelay);
  fields("growDuration", growDuration);
  fields("parentData", parentData);
  fields("cuttingParticle", cuttingParticle);
  fields("resourceMesh", resourceMesh);
  fields("cuttingEndAudioClip", cuttingEndAudioClip);
  fields("carriage", carriage);
  fields("skinTrigger", skinTrigger);
  fields("t", t);
}

void BuildingMaterialSourceSkin::Awake() {
  defaultCuttingDuration = cuttingDuration;
  if (SkinTrigger* trigger = skinTrigger) {
    trigger->OnCarriageEnter += Bind(this, &BuildingMaterialSourceSkin::OnCarriageEnter);
    trigger->OnCarriageExit += Bind(this, &BuildingMaterialSourceSkin::OnCarriageExit);
  }
}

void BuildingMaterialSourceSkin::Start() {
  // Loading a value notifies nobody, so the current power is applied once here before listening
  // for changes.
  OnPowerChanged({});
  if (CurrentSpecs()) TruckSpecs::Register(Bind(this, &BuildingMaterialSourceSkin::OnPowerChanged));
}

void BuildingMaterialSourceSkin::OnPowerChanged(TruckSpecsData truckSpecs) {
  (void)truckSpecs;  // the current record is read, as every listener of the upgrades sees the same
  const TruckSpecs* current = CurrentSpecs();
  const int power = current ? current->value().bladesPower : 0;
  // From 0.05 s, power 1 gives 0.05 x 0.6 = 0.03 and power 2 gives 0.01. Scaling the saved default
  // keeps repeated changes from compounding.
  cuttingDuration = defaultCuttingDuration * (1.0f - kPowerStep * static_cast<float>(power));
}

// --- cutting --------------------------------------------------------------------------------

void BuildingMaterialSourceSkin::OnCarriageEnter(CarriageData& truck) {
  if (!truck.HasSpace() || !parentData) return;
  carriage = &truck;
  parentData->IsCutting = true;
  truck.IsCutting = true;
  StopSequence(cutting_);  // an exit and an enter in one frame: one cut goes on, from `t`
  cutting_ = StartSequence(Cutting(carriage));
}

void BuildingMaterialSourceSkin::OnCarriageExit(CarriageData& truck) {
  if (parentData) parentData->IsCutting = false;
  truck.IsCutting = false;
}

Sequence BuildingMaterialSourceSkin::Cutting(Ref<CarriageData> cutter) {
  co_await OnCuttingStart();
  Vibration::Vibrate(game(), kCutVibrationMs);
  const EndOfFrame endOfFrame;
  for (;;) {
    // Tested before the flag, so a cut that has reached its time completes even if the blade has
    // just left. With 0.02 s frames and a duration of 0.05, `t` passes it at 0.06, after three
    // frames.
    if (t >= cuttingDuration) break;
    t += game().DeltaTime();
    if (!parentData || !parentData->IsCutting) co_return;
    co_await endOfFrame;
  }
  Complete(cutter);
  co_await OnCuttingEnd();
  co_await Grow();
}

void BuildingMaterialSourceSkin::Complete(CarriageData* cutter) {
  t = 0.0f;
  BuildingMaterialSource* source = parentData;
  if (source) source->IsCutting = false;
  if (cutter) cutter->IsCutting = false;
  if (GameObject* effect = cuttingParticle) {
    if (effect->ActiveSelf()) effect->SetActive(false);  // plays again from its start
    effect->SetActive(true);
  }
  // Set before the event is raised, so its listeners already see IsRegrowing() as true.
  regrowing_ = true;
  if (source && cutter && !source->OnCutFinished.Empty())
    Contained(game(), this, "BuildingMaterialSource.OnCutFinished",
              [&] { source->OnCutFinished.Invoke(*cutter); });
  if (resourceMesh) resourceMesh->SetActive(false);
  // Grow runs inside the `cutting_` sequence, which a new enter would stop; the trigger stays off
  // until the source is grown.
  if (skinTrigger) skinTrigger->SetActive(false);
  AudioPlayer::Play(cuttingEndAudioClip);
}

// --- regrowth -------------------------------------------------------------------------------

Sequence BuildingMaterialSourceSkin::Grow() {
  regrowing_ = true;
  co_await OnGrowingStart();
  // With the default growDelay of 7 the wait lies between 7 and 11 s.
  growDelayDrawn_ = growDelay + game().GetRandom().Range(0.0f, kRandomDelay);
  growElapsed_ = 0.0f;
  const EndOfFrame endOfFrame;
  while (growElapsed_ < growDelayDrawn_) {
    // A frame in which the area forbids growth pauses the count without resetting it.
    if (!parentData || parentData->AreaAllowsGrowth()) growElapsed_ += game().DeltaTime();
    co_await endOfFrame;
  }
  co_await OnGrowingEnd();
  if (resourceMesh) resourceMesh->SetActive(true);
  if (skinTrigger) skinTrigger->SetActive(true);
  regrowing_ = false;
}

Sequence BuildingMaterialSourceSkin::OnGrowingStart() {
  co_await NextFrame{};
}
Sequence BuildingMaterialSourceSkin::OnGrowingEnd() {
  co_await NextFrame{};
}
Sequence BuildingMaterialSourceSkin::OnCuttingStart() {
  co_await NextFrame{};
}
Sequence BuildingMaterialSourceSkin::OnCuttingEnd() {
  co_await NextFrame{};
}

// --- holding the truck ----------------------------------------------------------------------

void BuildingMaterialSourceSkin::Update() {
  CarriageData* truck = carriage;
  if (!truck) return;
  const float dt = game().DeltaTime();
  if (parentData && parentData->IsCutting) {
    // The truck had space on entering but may fill up during the cut; it then starts to move
    // again.
    truck->moveSpeedCoef =
        truck->HasSpace() ? 0.0f : Lerp(truck->moveSpeedCoef, 1.0f, dt * kHoldRecovery);
  } else if (!truck->IsCutting) {
    // The truck's own flag is tested because another skin may be holding it at 0, and this one
    // must not raise the speed meanwhile.
    truck->moveSpeedCoef = Lerp(truck->moveSpeedCoef, 1.0f, dt * kRecovery);
  }
}

}  // namespace hw
