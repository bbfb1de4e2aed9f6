/*
 * Poses the target from an animator's progress. Awake records the home rotation and scale, and
 * LateUpdate derives each pose from those, not from the current one, so repeated frames do not
 * accumulate.
 */
#include "fields/SkinMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(SkinMotion)

void SkinMotion::Reflect(Fields& fields) {
  fields("anim", anim);
  fields("target", target);
  fields("tiltFrom", tiltFrom);
  fields("tiltTo", tiltTo);
  fields("scaleFrom", scaleFrom);
  fields("scaleTo", scaleTo);
  fields("easing", easing);
}

void SkinMotion::Awake() {
  if (!anim) anim = gameObject().GetComponent<Animator>();
  if (!target) target = &gameObject();
  homeRotation_ = target->transform().LocalRotation();
  homeScale_ = target->transform().LocalScale();
  // k lies between 0 and 1, so -1 makes the call below write the first pose; the home values must
  // be set by then.
  lastK_ = -1.0f;
  LateUpdate();  // the first frame already shows the start of the motion
}

void SkinMotion::LateUpdate() {
  GameObject* moved = target;
  if (!moved) return;
  const Animator* animator = anim;
  const float time = animator ? std::clamp(animator->NormalizedTime(), 0.0f, 1.0f) : 0.0f;
  // The floor keeps the exponent above zero, as an exponent of 0 would give 1 at every time. With
  // easing 2, time 0.5 gives k = 0.25, and a tilt from 0 to 90 stands at 22.5 degrees.
  const float k = std::pow(time, std::max(easing, 0.01f));
  if (k == lastK_) return;  // at rest: nothing to write
  lastK_ = k;
  Transform& t = moved->transform();
  const float tilt = glm::radians(tiltFrom + (tiltTo - tiltFrom) * k);
  t.SetLocalRotation(homeRotation_ * glm::angleAxis(tilt, glm::vec3(1, 0, 0)));
  t.SetLocalScale(homeScale_ * (scaleFrom + (scaleTo - scaleFrom) * k));
}

}  // namespace hw
