/*
 * Runs a level's guidance as a chain of sequences. The manager gathers the tutorials at the end of
 * its first frame and offers them by index; Play either starts a sequence or hands control
 * straight back, and the callback it is given makes the next offer. A running sequence aims the
 * arrow and the guide line once a frame, from the truck's point to the target. Start has to run
 * before CanRun can pass, because it fills the references that both the check and the pointing
 * read.
 */
#include "tutorials/Tutorial.h"

#include <cmath>

#include "core/Values.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/Material.h"

namespace hw {

void TutorialBase::Reflect(Fields& fields) {
  fields("arrowTransform", arrowTransform);
  fields("dashTransform", dashTransform);
}

void TutorialBase::Start() {
  carriage_ = scene().FindObjectOfType<CarriageData>();
  arrowAnimator_ = arrowTransform ? arrowTransform->gameObject().GetComponent<Animator>() : nullptr;
  dash = dashTransform ? dashTransform->gameObject().GetComponentInChildren<MeshRenderer>(true)
                       : nullptr;
}

bool TutorialBase::CanRun() const {
  return carriage_ && carriage_->tutorialArrowPos && arrowTransform && arrowAnimator_ &&
         dashTransform && dash;
}

void TutorialBase::Play(std::function<void()> done) {
  if (!IsDone() && CanRun()) {
    StartSequence(_TutorialProcess(std::move(done)));
    return;
  }
  if (done) done();
}

// `done` is taken by value, so the callback lives as long as the suspended sequence. The flag is
// stored before `done` runs, because `done` may start the next tutorial within the same call.
Sequence TutorialBase::_TutorialProcess(std::function<void()> done) {
  co_await TutorialProcess();
  SetIsDone(true);
  if (done) done();
}

bool TutorialBase::IsDone() const {
  return PrefFlags::GetBool(game().Prefs(), PrefsKey());
}

void TutorialBase::SetIsDone(bool done) {
  const std::string key = PrefsKey();
  if (!PrefFlags::SetBool(game().Prefs(), key, done))
    game().GetLog().Line(gameObject().Path() + ": the preference store refused to store " + key);
}

void TutorialBase::ArrowOnTarget(const glm::vec3& target) {
  if (!arrowTransform) return;
  arrowTransform->SetPosition(target);
  arrowTransform->SetUp({0.0f, 1.0f, 0.0f});
  if (arrowAnimator_) arrowAnimator_->SetBool("TopDown", true);
}

void TutorialBase::ArrowPointToTarget(const glm::vec3& center, const glm::vec3& target) {
  if (!dashTransform) return;
  const glm::vec2 across(target.x - center.x, target.z - center.z);
  // Written as a negated >= so that a NaN length also takes the hiding branch. Without a direction
  // LookAt would have nothing to turn towards.
  if (!(glm::length(across) >= kMinDirectionLength)) {
    dashTransform->SetLocalPosition(kHiddenGuidePosition);
    return;
  }
  // From (0, 0, 0) to (30, 0, 40) the distance is 50: the line is centred at (15, 2, 20) with a z
  // scale and a tiling of 5.
  const float d = glm::distance(center, target);
  dashTransform->SetPosition(
      {center.x + across.x * 0.5f, kGuideHeight, center.z + across.y * 0.5f});
  dashTransform->LookAt({target.x, kGuideHeight, target.z}, {0.0f, 1.0f, 0.0f});
  const glm::vec3 scale = dashTransform->LocalScale();
  dashTransform->SetLocalScale({scale.x, scale.y, d / kGuideMeshLength});
  if (Material* material = dash ? dash->SharedMaterial() : nullptr)
    material->SetTextureTiling({material->TextureTiling().x, d / kGuideMeshLength});
}

void TutorialBase::ShowArrow() {
  if (arrowTransform && !arrowTransform->gameObject().ActiveSelf())
    arrowTransform->gameObject().SetActive(true);
}

void TutorialBase::HideArrow() {
  if (arrowTransform && arrowTransform->gameObject().ActiveSelf())
    arrowTransform->gameObject().SetActive(false);
}

void TutorialBase::HidePointer() {
  HideArrow();
  if (dashTransform) dashTransform->SetLocalPosition(kHiddenGuidePosition);
}

bool TutorialBase::PointAt(const GameObject* targetPoint) {
  return targetPoint && PointAtPosition(targetPoint->transform().Position());
}

bool TutorialBase::PointAtPosition(const glm::vec3& target) {
  const GameObject* from = carriage_ ? carriage_->tutorialArrowPos.get() : nullptr;
  if (!from) return false;
  ArrowOnTarget(target);
  ArrowPointToTarget(from->transform().Position(), target);
  return true;
}

// A run that starts and ends in frame 120 sets the flag; one that waits even a single frame clears
// it. A null `other` sets it too, since no frame passes.
Sequence TutorialBase::RunNested(TutorialBase* other) {
  const int64_t startFrame = game().FrameCount();
  if (other) co_await other->TutorialProcess();
  nestedEndedAtOnce_ = game().FrameCount() == startFrame;
}

HW_DEFINE_COMPONENT(TutorialManager)
HW_DEFINE_COMPONENT(TutorialManagerLevel1)

void TutorialManager::Reflect(Fields& fields) {
  fields("disabled", disabled);
  fields("tutorialArrow", tutorialArrow);
}

void TutorialManager::Start() {
  StartSequence(Run());
}

Sequence TutorialManager::Run() {
  if (disabled) co_return;
  co_await EndOfFrame{};
  tutorials.clear();
  for (TutorialBase* tutorial : gameObject().GetComponentsInChildren<TutorialBase>())
    tutorials.push_back(tutorial);
  if (tutorialArrow) tutorialArrow->SetActive(false);
  StartTutorial(0);
}

void TutorialManager::StartTutorial(int tutorialIndex) {
  // Ends the chain, at once for an empty list. `current` is left alone here, so after three
  // tutorials it stays at 2.
  if (tutorialIndex >= static_cast<int>(tutorials.size())) return;
  current = tutorialIndex;
  // The callback can fire many frames later, so it holds a Ref and tests it: once the manager is
  // destroyed, the chain just stops.
  Ref<TutorialManager> self = this;
  auto next = [self, tutorialIndex] {
    if (TutorialManager* manager = self.get()) manager->StartTutorial(tutorialIndex + 1);
  };
  if (TutorialBase* tutorial = tutorials[tutorialIndex].get())
    tutorial->Play(next);
  else
    next();  // destroyed since the chain started
}

HW_DEFINE_COMPONENT(DebugTargetTutorial)

void DebugTargetTutorial::Reflect(Fields& fields) {
  TutorialBase::Reflect(fields);
  fields("target", target);
  fields("reachDistance", reachDistance);
}

bool DebugTargetTutorial::CanRun() const {
  return TutorialBase::CanRun() && target;
}

// Height is left out of the distance: an offset of (3, 10, 2) counts as about 3.6, within the
// default reach of 4. A missing point or target counts as not reached, so the sequence keeps
// waiting.
bool DebugTargetTutorial::Reached() const {
  const GameObject* from = carriage() ? carriage()->tutorialArrowPos.get() : nullptr;
  if (!from || !target) return false;
  glm::vec3 offset = target->transform().Position() - from->transform().Position();
  offset.y = 0.0f;
  return glm::length(offset) <= reachDistance;
}

Sequence DebugTargetTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  ShowArrow();
  while (!Reached()) {
    PointAt(target.get());
    co_await endOfFrame;
  }
  HidePointer();
}

}  // namespace hw
