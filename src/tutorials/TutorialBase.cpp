/*
 * Gives the tutorials their common machinery: running once, remembering completion and drawing the
 * pointer. Play checks the stored flag and CanRun, then wraps the concrete sequence so that
 * completion is recorded and the caller told. CanRun relies on objects found in Start, so Start
 * has to come before Play. RunNested takes only the bare sequence, without that check or the flag.
 */
#include "tutorials/TutorialBase.h"

#include <cmath>

#include "core/PrefFlags.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/MathUtil.h"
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

Sequence TutorialBase::_TutorialProcess(std::function<void()> done) {
  co_await TutorialProcess();
  // The flag is stored before the callback, because `done` may start the next tutorial within the
  // same call.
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
  // Written as a negated comparison so that a NaN length also hides the line instead of giving
  // LookAt an unusable direction.
  if (!(glm::length(across) >= kMinDirectionLength)) {
    dashTransform->SetLocalPosition(kHiddenGuidePosition);
    return;
  }
  // This distance includes height, unlike `across`: points 30 apart on the ground and 40 in height
  // give 50, so the z scale and the tiling both become 5.
  const float d = glm::distance(center, target);
  // The line is placed by its midpoint, so from x 0 to x 30 it sits at x 15.
  dashTransform->SetPosition(
      {center.x + across.x * 0.5f, kGuideHeight, center.z + across.y * 0.5f});
  // Looking at a point of the same height keeps the line level.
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
  // The line is moved away rather than deactivated, so the next ArrowPointToTarget brings it back
  // without having to activate it.
  if (dashTransform) dashTransform->SetLocalPosition(kHiddenGuidePosition);
}

bool TutorialBase::PointAt(const GameObject* targetPoint) {
  const GameObject* from = carriage_ ? carriage_->tutorialArrowPos.get() : nullptr;
  if (!targetPoint || !from) return false;
  const glm::vec3 target = targetPoint->transform().Position();
  ArrowOnTarget(target);
  ArrowPointToTarget(from->transform().Position(), target);
  return true;
}

Sequence TutorialBase::RunNested(TutorialBase* other) {
  const int64_t startFrame = game().FrameCount();
  if (other) co_await other->TutorialProcess();
  // A run from frame 120 to frame 120 gives true, one ending in 121 false; a missing `other` also
  // gives true. The flag belongs to the calling tutorial, so runs nested inside `other` do not
  // overwrite it.
  nestedEndedAtOnce_ = game().FrameCount() == startFrame;
}

}  // namespace hw
