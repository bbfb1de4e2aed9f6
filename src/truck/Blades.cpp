/*
 * Turns the blade power and the truck's trigger contacts into what the player sees of the blades.
 * Contacts set flags, renderers and motion speed; the next Update turns the flags into joint spin
 * and a cutting effect. Power picks a model by switching objects on and off, while the kind in use
 * is shown through renderers, so a model swap never brings a hidden kind back into view.
 */
#include "truck/Blades.h"

#include <algorithm>

#include "core/TruckSpecs.h"
#include "core/Values.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace hw {

namespace {
TruckSpecs* CurrentSpecs() {
  GameResourceManager* manager = GameResourceManager::Instance();
  return manager ? manager->truckSpecs : nullptr;
}
}  // namespace

void TruckBlade::Reflect(Fields& fields) {
  fields("truckData", truckData);
  fields("bladeJoints", bladeJoints);
  fields("cuttingParticles", cuttingParticles);
  fields("rotateSpeed", rotateSpeed);
  fields("bladeObjects", bladeObjects);
  fields("truckAnimator", truckAnimator);
  fields("IsActive", IsActive);
  fields("IsRotating", IsRotating);
}

void TruckBlade::CheckContent(std::vector<std::string>& problems) const {
  const TruckSpecs* truckSpecs = gameObject().GetScene().GetGame().Assets().FindFirst<TruckSpecs>();
  if (!truckSpecs) return;
  // Powers count from 0, so a maximum of 3 needs 4 entries; a negative maximum still asks for one.
  const size_t need = static_cast<size_t>(std::max(truckSpecs->maxBladesPower, 0)) + 1;
  const std::pair<const char*, size_t> lists[] = {{"bladeObjects", bladeObjects.size()},
                                                  {"cuttingParticles", cuttingParticles.size()}};
  for (const auto& [field, size] : lists)
    if (size < need)
      problems.push_back(std::string(field) + ": one entry per blade power 0.." +
                         std::to_string(need - 1) + " (maxBladesPower of " + truckSpecs->Name() +
                         "), got " + std::to_string(size));
}

int TruckBlade::Power() const {
  const TruckSpecs* truckSpecs = CurrentSpecs();
  if (!truckSpecs) return 0;
  // The upper bound is kept at 0 or more because std::clamp needs its low bound not above its high
  // one. With a maximum of 3, a stored power of 5 gives 3.
  return std::clamp(truckSpecs->value().bladesPower, 0, std::max(truckSpecs->maxBladesPower, 0));
}

int TruckBlade::Bound(int index, size_t size) {
  if (size == 0) return -1;
  // A list too short for the power lends its last entry: power 3 with two entries gives index 1.
  // The index must not be negative, which Power() ensures.
  return std::min(index, static_cast<int>(size) - 1);
}

int TruckBlade::ShownModel() const {
  for (size_t i = 0; i < bladeObjects.size(); ++i)
    if (const GameObject* model = bladeObjects[i]; model && model->ActiveSelf())
      return static_cast<int>(i);
  return -1;
}

GameObject* TruckBlade::Effect() const {
  const int i = Bound(Power(), cuttingParticles.size());
  return i < 0 ? nullptr : cuttingParticles[static_cast<size_t>(i)].get();
}

void TruckBlade::SetPowerParameter() {
  if (Animator* animator = truckAnimator) animator->SetInteger(kBladePower, Power());
}

void TruckBlade::ShowOnly(int model) {
  // No index equals -1, so passing -1 hides every model.
  for (size_t i = 0; i < bladeObjects.size(); ++i)
    if (GameObject* object = bladeObjects[i]) object->SetActive(static_cast<int>(i) == model);
}

void TruckBlade::FindRenderers() {
  if (renderersFound_) return;  // the models' parts are content: found once
  // The flag marks the search as done, not the list's size, so models without renderers aren't
  // searched again.
  renderersFound_ = true;
  for (const Ref<GameObject>& model : bladeObjects)
    if (const GameObject* object = model)
      for (MeshRenderer* renderer : object->GetComponentsInChildren<MeshRenderer>(true))
        renderers_.push_back(renderer);
}

void TruckBlade::SetRenderersEnabled(bool enabled) {
  // RocksBlade::Awake comes here before Start has run, so the search can't be left to Start.
  FindRenderers();
  for (const Ref<MeshRenderer>& renderer : renderers_)
    if (MeshRenderer* r = renderer) r->SetEnabled(enabled);
}

void TruckBlade::Spin(float degrees) {
  for (const Ref<GameObject>& joint : bladeJoints)
    if (GameObject* object = joint) object->transform().Rotate({0, 1, 0}, degrees, Space::Self);
}

void TruckBlade::Start() {
  FindRenderers();  // in the load frame, not at the first cut
  SetPowerParameter();
  ShowOnly(Bound(Power(), bladeObjects.size()));
  const size_t effects = std::min(bladeObjects.size(), cuttingParticles.size());
  for (size_t i = 0; i < effects; ++i)
    if (GameObject* effect = cuttingParticles[i]) effect->SetActive(false);
  if (CurrentSpecs()) TruckSpecs::Register(Bind(this, &TruckBlade::OnPowerChanged));
}

void TruckBlade::OnPowerChanged(TruckSpecsData truckSpecsData) {
  (void)truckSpecsData;
  // The passed value isn't needed: ChangeBlade asks Power(), which reads the specs and clamps.
  StartSequence(ChangeBlade());
}

Sequence TruckBlade::ChangeBlade() {
  SetPowerParameter();
  const int now = Bound(Power(), bladeObjects.size());
  if (now >= 0)
    if (GameObject* model = bladeObjects[static_cast<size_t>(now)]) model->SetActive(true);
  co_await Seconds{kSwapWait};
  // Power is read again after the wait. If it goes from 1 to 2 and then to 3 within the wait, the
  // first run already leaves model 3 alone instead of hiding it.
  ShowOnly(Bound(Power(), bladeObjects.size()));
}

void TruckBlade::Update() {
  // Spin comes before the early return, so a blade without an effect still turns.
  if (IsRotating) Rotate();
  GameObject* effect = Effect();
  if (!effect) return;
  const TruckData* truck = truckData;
  const bool show = truck && truck->IsCutting && IsActive;
  if (effect->ActiveSelf() != show) effect->SetActive(show);
}

HW_DEFINE_COMPONENT(WoodBlade)

void WoodBlade::Reflect(Fields& fields) {
  TruckBlade::Reflect(fields);
  fields("bladeMovementAniamtion", bladeMovementAniamtion);
  fields("slowRotate", slowRotate);
}

void WoodBlade::Awake() {
  IsActive = true;
  IsRotating = true;
}

void WoodBlade::OnTriggerEnter(Collider& other) {
  const int layer = other.gameObject().Layer();
  if (layer == kTreeLayer) {
    slowRotate = false;
    if (AnimationPlayer* motion = bladeMovementAniamtion) motion->SetSpeed(kFastMotion);
    // An earlier rock contact may have switched the renderers off, so a tree has to switch them on
    // again.
    SetRenderersEnabled(true);
    IsActive = true;
  } else if (layer == kRockLayer) {
    // Only the look goes: IsRotating stays set, so the joints keep turning unseen.
    SetRenderersEnabled(false);
    IsActive = false;
  }
}

void WoodBlade::OnTriggerExit(Collider& other) {
  // Leaving rock changes nothing here; a wood blade hidden by rock returns when the next tree
  // enters.
  if (other.gameObject().Layer() != kTreeLayer) return;
  if (AnimationPlayer* motion = bladeMovementAniamtion) motion->SetSpeed(1.0f);
  slowRotate = true;
}

void WoodBlade::Rotate() {
  // At a rotateSpeed of 300 and a frame of 0.02 s the joints turn 6 degrees, or 1.2 while slowed.
  Spin(rotateSpeed * game().DeltaTime() * (slowRotate ? kSlowFactor : 1.0f));
}

HW_DEFINE_COMPONENT(RocksBlade)

void RocksBlade::Awake() {
  IsActive = false;
  IsRotating = true;
  SetRenderersEnabled(false);
}

void RocksBlade::OnTriggerEnter(Collider& other) {
  const int layer = other.gameObject().Layer();
  if (layer == kRockLayer) {
    IsActive = true;
    SetRenderersEnabled(true);
  } else if (layer == kTreeLayer) {
    SetRenderersEnabled(false);
    IsActive = false;
  }
}

void RocksBlade::Rotate() {
  Spin(rotateSpeed * game().DeltaTime());
}

}  // namespace hw
