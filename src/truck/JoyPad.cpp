/*
 * Moves a ring, a handle and a glow after a finger given in screen pixels. Awake measures how far
 * the handle may travel, and that range later decides how much of the finger's offset the handle
 * takes and when the ring must follow. SetHandlePosition steps both at constant speed, then turns
 * the glow towards the handle's new place. Canvas units are converted by the frame's scale
 * wherever sizes or anchored positions are involved.
 */
#include "truck/JoyPad.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(JoyPad)

namespace {

// Screen pixels per canvas unit where `rect` is placed.
float PixelsPerUnit(const RectTransform& rect) {
  const float scale = RectTransform::FrameOf(rect.gameObject()).scale;
  // Callers divide by this value, so a scale of 0 falls back to 1.
  return scale > 0.0f ? scale : 1.0f;
}

}  // namespace

void JoyPad::Reflect(Fields& fields) {
  fields("RectT", RectT);
  fields("Handle", Handle);
  fields("Glow", Glow);
  fields("HandleFollowSpeed", HandleFollowSpeed);
  fields("Follow", Follow);
}

void JoyPad::RegisterHandlers(HandlerTable& table) {
  table.Add<JoyPad>("SetFollow", &JoyPad::SetFollow);
}

void JoyPad::Awake() {
  if (!RectT) RectT = gameObject().GetComponent<RectTransform>();
  HandleRange = 0.0f;
  if (!RectT) return;
  const float scale = PixelsPerUnit(*RectT);
  const float ringWidth = RectT->Size().x * scale;
  const float handleWidth = Handle ? Handle->Size().x * scale : 0.0f;
  // The handle's edge may just reach the ring's: widths of 200 and 80 pixels give 60. A handle
  // wider than the ring gives 0, not a negative range.
  HandleRange = std::max(0.0f, ringWidth / 2.0f - handleWidth / 2.0f);
}

glm::vec2 JoyPad::RingCenter() const {
  if (!RectT) return glm::vec2(0.0f);
  const RectTransform::Frame f = RectTransform::FrameOf(RectT->gameObject());
  return glm::vec2(f.toCanvas * glm::vec3(f.rect.Center(), 1.0f)) * f.scale;
}

glm::vec2 JoyPad::HandleOffset() const {
  if (!Handle) return glm::vec2(0.0f);
  return Handle->AnchoredPosition() * PixelsPerUnit(*Handle);
}

float JoyPad::GlowAngle() const {
  if (!Glow) return 0.0f;
  const glm::vec3 up = Glow->transform().LocalRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  return glm::degrees(std::atan2(-up.x, up.y));
}

void JoyPad::SetPosition(const glm::vec2& position) {
  // Shifts by the difference instead of assigning the position, so the ring's centre lands under
  // the finger even if ScreenPosition refers to another point of the rectangle.
  if (RectT) RectT->SetScreenPosition(RectT->ScreenPosition() + (position - RingCenter()));
  if (Handle) Handle->SetAnchoredPosition(glm::vec2(0.0f));
}

void JoyPad::SetHandlePosition(const glm::vec2& position) {
  if (!RectT) return;
  const float step = HandleFollowSpeed * game().DeltaTime();
  glm::vec2 center = RingCenter();
  const glm::vec2 toFinger = position - center;
  const float dist = glm::length(toFinger);
  glm::vec2 offset = toFinger;
  // Pulls a finger beyond the range back onto the circle: with range 60, an offset of (120, 160)
  // is 200 long and becomes (36, 48).
  if (dist > HandleRange) offset = dist > 0.0f ? toFinger * (HandleRange / dist) : glm::vec2(0.0f);
  if (Follow && dist >= HandleRange && dist > 0.0f) {
    // The ring heads for the point that leaves the finger exactly at the range; in that example it
    // has 140 pixels to go, covered at most `step` per frame.
    const glm::vec2 target = center + toFinger / dist * (dist - HandleRange);
    const glm::vec2 moved = ConstSpeedInterpolation(center, target, step);
    RectT->SetScreenPosition(RectT->ScreenPosition() + (moved - center));
  }
  if (Handle) {
    const float scale = PixelsPerUnit(*Handle);
    const glm::vec2 now = Handle->AnchoredPosition() * scale;
    // The step is in pixels, so the handle is moved in pixels and only the result is divided back
    // into canvas units.
    Handle->SetAnchoredPosition(ConstSpeedInterpolation(now, offset, step) / scale);
  }
  // Takes the handle's offset after the step, not the finger's, so the glow agrees with a handle
  // that still lags behind.
  SetGlowDirection(HandleOffset());
}

glm::vec2 JoyPad::ConstSpeedInterpolation(const glm::vec2& P1, const glm::vec2& P2, float Speed) {
  const glm::vec2 delta = P2 - P1;
  const float length = glm::length(delta);
  // Guards the division below. From (0, 0) to (3, 4), a Speed of 2 gives (1.2, 1.6), and a
  // negative one stays at P1.
  if (length <= 0.0f) return P2;
  return P1 + delta / length * std::clamp(Speed, 0.0f, length);
}

void JoyPad::SetGlowDirection(const glm::vec2& direction) {
  if (!Glow || glm::length2(direction) <= 0.0f) return;
  // Negating x makes up 0 and right -90 degrees, the same convention GlowAngle reads back.
  const float angle = std::atan2(-direction.x, direction.y);
  Glow->transform().SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

void JoyPad::Reset() {
  if (RectT) RectT->SetAnchoredPosition(glm::vec2(0.0f));
  if (Glow) Glow->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (Handle) Handle->SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace hw
