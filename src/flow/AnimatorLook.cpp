/*
 * Dresses a target object according to the current state name and normalized time of an Animator.
 * Awake records the target's resting scale and position, and LateUpdate computes each frame's
 * scale and offset afresh from those, so nothing accumulates and leaving a state restores the
 * resting look.
 */
#include "flow/AnimatorLook.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(AnimatorLook)

namespace {
float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void AnimatorLook::Reflect(Fields& fields) {
  fields("anim", anim);
  fields("target", target);
  fields("hiddenIn", hiddenIn);
  fields("bounceIn", bounceIn);
  fields("bounceScale", bounceScale);
  fields("slideIn", slideIn);
  fields("slideFrom", slideFrom);
  fields("slideTime", slideTime);
}

void AnimatorLook::Awake() {
  if (!anim) anim = gameObject().GetComponent<Animator>();
  if (!target) return;
  homeScale_ = target->transform().LocalScale();
  if (const auto* rect = target->GetComponent<RectTransform>()) home_ = rect->AnchoredPosition();
}

void AnimatorLook::LateUpdate() {
  if (!anim || !target) return;
  const std::string& state = anim->CurrentState();
  const bool hidden = std::find(hiddenIn.begin(), hiddenIn.end(), state) != hiddenIn.end();
  // Equality here means the active flag disagrees with what is wanted, so SetActive runs only on a
  // change.
  if (target->ActiveSelf() == hidden) target->SetActive(!hidden);
  const float t = anim->NormalizedTime();

  if (!bounceIn.empty()) {
    float scale = 1.0f;
    // Half a sine wave: with bounceScale 1.25 the scale is 1 at t = 0, 1.25 at t = 0.5 and 1 again
    // at the end.
    if (state == bounceIn && t < 1.0f)
      scale += (bounceScale - 1.0f) * std::sin(3.14159265f * std::clamp(t, 0.0f, 1.0f));
    target->transform().SetLocalScale(homeScale_ * glm::vec3(scale, scale, 1.0f));
  }

  auto* rect = target->GetComponent<RectTransform>();
  if (slideIn.empty() || !rect) return;
  glm::vec2 offset(0.0f);
  if (state == slideIn && slideTime > 0.0f) {
    const float pass = std::clamp(t, 0.0f, 1.0f);
    const float in = SmoothStep(pass / slideTime);
    const float out = SmoothStep((1.0f - pass) / slideTime);
    // The smaller ramp wins. With slideTime 0.15 and pass 0.075, in is 0.5 and out is 1, so half
    // of slideFrom remains.
    offset = slideFrom * (1.0f - std::min(in, out));
  }
  rect->SetAnchoredPosition(home_ + offset);
}

}  // namespace hw
