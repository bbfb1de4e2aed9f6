/*
 * Turns a blade touching a tree or rock into a timed cut and a later regrowth. SkinTrigger reports
 * start Cutting, which fills `t`, calls Complete and then awaits Grow, so one sequence carries a
 * source through its cycle, with tree skins swapping falling, stump and growing copies in the
 * hooks between the steps. The skins write the source's IsCutting, and the shakers poll it each
 * frame. Awake must run before Start, which derives the duration from the value Awake captured.
 */
#include "fields/SourceSkins.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/Feedback.h"
#include "core/TruckSpecs.h"
#include "core/Values.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/AudioClip.h"
#include "truck/Movement.h"

namespace hw {

namespace {
TruckSpecs* CurrentSpecs() {
  GameResourceManager* manager = GameResourceManager::Instance();
  return manager ? manager->truckSpecs : nullptr;
}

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
  // Kept apart so that each power change scales the scene's value; scaling cuttingDuration itself
  // would compound, giving 0.006 s instead of 0.01 s after powers 1 and 2.
  defaultCuttingDuration = cuttingDuration;
  if (SkinTrigger* trigger = skinTrigger) {
    trigger->OnCarriageEnter += Bind(this, &BuildingMaterialSourceSkin::OnCarriageEnter);
    trigger->OnCarriageExit += Bind(this, &BuildingMaterialSourceSkin::OnCarriageExit);
  }
}

void BuildingMaterialSourceSkin::Start() {
  OnPowerChanged({});
  if (CurrentSpecs()) TruckSpecs::Register(Bind(this, &BuildingMaterialSourceSkin::OnPowerChanged));
}

void BuildingMaterialSourceSkin::OnPowerChanged(TruckSpecsData truckSpecs) {
  (void)truckSpecs;  // the current record is read, as every listener of the upgrades sees the same
  // Without specs the power is 0. The inner max keeps the upper bound from falling below 0, as
  // std::clamp is undefined when its bounds are reversed.
  const TruckSpecs* current = CurrentSpecs();
  // A stored power the station never sells (an edited or older store) cuts as its nearest
  // level, as the blades show it.
  const int power =
      current ? std::clamp(current->value().bladesPower, 0, std::max(current->maxBladesPower, 0))
              : 0;
  // With the default 0.05 s, power 1 gives 0.05 x 0.6 = 0.03 s and power 2 gives 0.01 s; power 3
  // has the factor -0.2, which passes Cutting's first check at once.
  cuttingDuration = defaultCuttingDuration * (1.0f - kPowerStep * static_cast<float>(power));
}

// --- cutting --------------------------------------------------------------------------------

void BuildingMaterialSourceSkin::OnCarriageEnter(CarriageData& truck) {
  if (!truck.HasSpace() || !parentData) return;
  carriage = &truck;
  // The flags go up before the sequence starts, since Cutting gives up as soon as it finds the
  // source's IsCutting false.
  parentData->IsCutting = true;
  truck.IsCutting = true;
  StopSequence(cutting_);  // an exit and an enter in one frame: one cut goes on, from `t`
  cutting_ = StartSequence(Cutting(carriage));
}

void BuildingMaterialSourceSkin::OnCarriageExit(CarriageData& truck) {
  // Lowering the flag is what ends the cut: the sequence is not stopped here but returns when it
  // next tests the flag.
  if (parentData) parentData->IsCutting = false;
  truck.IsCutting = false;
}

Sequence BuildingMaterialSourceSkin::Cutting(Ref<CarriageData> cutter) {
  co_await OnCuttingStart();
  Vibration::Vibrate(game(), kCutVibrationMs);
  const EndOfFrame endOfFrame;
  for (;;) {
    // The time is tested before the flag, so a cut that is already full completes even if the
    // blade has just left. With 0.05 s and frames of 0.02 s, `t` goes 0.02, 0.04, 0.06 and the
    // fourth check ends the loop.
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
  regrowing_ = true;
  if (source && cutter && !source->OnCutFinished.Empty())
    Contained(game(), this, "BuildingMaterialSource.OnCutFinished",
              [&] { source->OnCutFinished.Invoke(*cutter); });
  if (resourceMesh) resourceMesh->SetActive(false);
  // `cutting_` covers the regrowth as well, so an enter reported during it could replace the
  // regrowth with a new cut; the trigger stays off until Grow ends.
  if (skinTrigger) skinTrigger->SetActive(false);
  AudioPlayer::Play(cuttingEndAudioClip);
}

// --- regrowth -------------------------------------------------------------------------------

Sequence BuildingMaterialSourceSkin::Grow() {
  regrowing_ = true;
  co_await OnGrowingStart();
  // With growDelay 7 this gives 7 to 11 s, which spreads the return of sources cut together.
  growDelayDrawn_ = growDelay + game().GetRandom().Range(0.0f, kRandomDelay);
  growElapsed_ = 0.0f;
  const EndOfFrame endOfFrame;
  while (growElapsed_ < growDelayDrawn_) {
    // A frame with the truck in the area only pauses the wait; the count is kept and goes on from
    // there.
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
    truck->moveSpeedCoef =
        truck->HasSpace() ? 0.0f : Lerp(truck->moveSpeedCoef, 1.0f, dt * kHoldRecovery);
  } else if (!truck->IsCutting) {
    // The truck's own flag is tested too, so a skin at rest does not loosen the hold of another
    // skin that is cutting.
    truck->moveSpeedCoef = Lerp(truck->moveSpeedCoef, 1.0f, dt * kRecovery);
  }
}

HW_DEFINE_COMPONENT(TreeSkinNormal)

void TreeSkin::Reflect(Fields& fields) {
  BuildingMaterialSourceSkin::Reflect(fields);
  fields("treeBasePrefab", treeBasePrefab);
  fields("treeGrowPrefab", treeGrowPrefab);
  fields("treeCutPrefab", treeCutPrefab);
  fields("treeBase", treeBase);
}

GameObject* TreeSkin::Copy(GameObject* prefab) {
  if (!prefab) return nullptr;
  return &scene().Instantiate(*prefab, &transform());
}

Sequence TreeSkin::OnCuttingEnd() {
  Ref<GameObject> falling = Copy(treeCutPrefab);
  if (GameObject* copy = falling) {
    const CarriageData* truck = carriage;
    if (truck) {
      // Points from the truck to the tree: SkinMotion tilts a copy towards its forward, so the
      // reverse order would drop the tree on the truck.
      const glm::vec3 away = transform().Position() - truck->transform().Position();
      const glm::vec3 facing = GroundMath::OnGround(away, glm::vec3(0.0f));
      if (facing != glm::vec3(0.0f)) copy->transform().SetForward(facing);
    }
  }
  // Grow starts only after this wait. With the defaults a tree is away for 2.5 s of fall, 7 to 11
  // s of delay and 3 s of growing, so at least 12.5 s.
  co_await Seconds{kFallSeconds};
  if (GameObject* copy = falling) scene().Destroy(*copy);
}

Sequence TreeSkin::OnGrowingStart() {
  // Kept in a member because OnGrowingEnd, a later step of the sequence, has to destroy it.
  treeBase = Copy(treeBasePrefab);
  co_await NextFrame{};
}

Sequence TreeSkin::OnGrowingEnd() {
  if (GameObject* stump = treeBase) scene().Destroy(*stump);
  treeBase = nullptr;
  Ref<GameObject> growing = Copy(treeGrowPrefab);
  co_await Seconds{growDuration};
  if (GameObject* copy = growing) scene().Destroy(*copy);
}

HW_DEFINE_COMPONENT(RockSkin1)

HW_DEFINE_COMPONENT(TreeSkinManager)

void TreeSkinManager::Reflect(Fields& fields) {
  fields("_treeSkin", _treeSkin);
}

HW_DEFINE_COMPONENT(TreeDropSpeedManager)

void TreeDropSpeedManager::Reflect(Fields& fields) {
  fields("cutAnimator", cutAnimator);
}

void TreeDropSpeedManager::Start() {
  Animator* animator = cutAnimator;
  const GameResourceManager* manager = GameResourceManager::Instance();
  if (!animator || !manager || !manager->truckSpecs) return;
  static constexpr float kSpeeds[] = {1.0f, 1.5f, 2.0f};
  const int power = manager->truckSpecs->value().bladesPower;
  // The test keeps the index inside the table, as the power is read here without the clamp that
  // OnPowerChanged applies.
  if (power >= 0 && power < 3) animator->SetFloat(kDropSpeed, kSpeeds[power]);
}

HW_DEFINE_COMPONENT(TreeShaker)

void TreeShaker::Reflect(Fields& fields) {
  fields("treeSkinManager", treeSkinManager);
  fields("treeData", treeData);
  fields("amount", amount);
  fields("speed", speed);
  fields("startingUp", startingUp);
  fields("isShaking", isShaking);
}

void TreeShaker::Awake() {
  startingUp = transform().Up();
}

void TreeShaker::Update() {
  const BuildingMaterialSource* source = treeData;
  const bool wasShaking = isShaking;
  isShaking = source && source->IsCutting;
  TreeSkinManager* holder = treeSkinManager;
  if (!holder) return;
  if (!isShaking) {
    if (wasShaking) holder->transform().SetUp(startingUp);  // nothing else turns the holder
    return;
  }
  const float degrees = std::sin(game().Time() * speed) * amount;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
  // Turned from startingUp and not from the current up, so the tilt does not add up over frames;
  // amount 5 swings between -5 and 5 degrees.
  holder->transform().SetUp(turn * startingUp);
}

HW_DEFINE_COMPONENT(RockShaker)

void RockShaker::Reflect(Fields& fields) {
  fields("rockSkinManager", rockSkinManager);
  fields("cuttingEndParticle", cuttingEndParticle);
  fields("rockData", rockData);
  fields("amount", amount);
  fields("speed", speed);
  fields("startingPos", startingPos);
  fields("startingUp", startingUp);
  fields("scale", scale);
  fields("s", s);
  fields("isShaking", isShaking);
  fields("dt", dt);
  fields("scaleCount", scaleCount);
  fields("maxScaleCount", maxScaleCount);
}

void RockShaker::Awake() {
  startingPos = transform().Position();
  startingUp = transform().Up();
  if (BuildingMaterialSource* source = rockData)
    source->OnCutFinished += Bind(this, &RockShaker::OnCutFinishied);
  if (GameObject* holder = rockSkinManager) scale = s = holder->transform().LocalScale();
  if (GameObject* effect = cuttingEndParticle) effect->SetActive(false);
}

void RockShaker::Update() {
  const BuildingMaterialSource* source = rockData;
  const bool wasShaking = isShaking;
  isShaking = source && source->IsCutting;
  GameObject* holder = rockSkinManager;
  if (!holder) return;
  Transform& t = holder->transform();
  if (!isShaking) {
    if (wasShaking) {  // nothing else moves the holder: at rest it stays put
      t.SetPosition(startingPos);
      t.SetUp(startingUp);
    }
    // An interrupted cut loses its part of a step but keeps `s` and scaleCount, so the next cut
    // shrinks on from there.
    dt = 0.0f;
    return;
  }
  if (GameObject* effect = cuttingEndParticle)
    if (effect->ActiveSelf()) effect->SetActive(false);
  const float w = std::sin(game().Time() * speed);
  t.SetPosition(startingPos + glm::vec3(0.0f, w * amount / 10.0f, 0.0f));
  const glm::quat turn = glm::angleAxis(glm::radians(w * amount), glm::vec3(0, 0, 1));
  t.SetUp(turn * startingUp);
  dt += game().DeltaTime();
  if (dt > kShrinkStep) {
    dt = 0.0f;
    ++scaleCount;
    // Counted first, so a maximum of 20 allows 19 shrinks, down to 0.97^19, about 0.56 of the full
    // size; beyond that only the count grows.
    if (scaleCount < maxScaleCount) {
      s *= kShrinkFactor;
      t.SetLocalScale(s);
    }
  }
}

void RockShaker::OnCutFinishied(CarriageData& carriage) {
  (void)carriage;
  // Complete raises this before it hides the mesh, so the rock is back at full size by the time it
  // regrows.
  if (GameObject* holder = rockSkinManager) holder->transform().SetLocalScale(scale);
  if (GameObject* effect = cuttingEndParticle) effect->SetActive(true);
  scaleCount = 0;
  s = scale;
}

}  // namespace hw
