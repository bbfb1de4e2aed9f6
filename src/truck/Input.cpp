/*
 * Turns a touch into hold, drag and flick events and moves the on-screen joystick to match.
 * TouchDown arms the gesture, Update reports a hold or waits for enough movement and then sends a
 * direction each frame, and TouchUp closes it. Touched and StartDrag carry the state between these
 * calls. The pad also feeds back into the input: directions are measured from its ring centre,
 * which can move during the drag.
 */
#include "truck/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "platform/content/HandlerTable.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(InputManager)

void InputManager::Reflect(Fields& fields) {
  fields("HoldInputTimeLimit", HoldInputTimeLimit);
  fields("DragMinDelta", DragMinDelta);
  fields("DistanceSensitive", DistanceSensitive);
}

void InputManager::RegisterHandlers(HandlerTable& table) {
  table.Add<InputManager>("TouchDown", &InputManager::TouchDown);
  table.Add<InputManager>("TouchUp", &InputManager::TouchUp);
  table.Add<InputManager>("ResetInput", &InputManager::ResetInput);
}

void InputManager::Awake() {
  game().SetManager(this);
  auto pads = gameObject().GetComponentsInChildren<JoyPad>(true);
  Pad = pads.empty() ? nullptr : pads.front();
  MeasureScreen();
  // Subscriptions made before this point are dropped, so subscribers have to register after this
  // Awake.
  DragAction.Clear();
  OnHold.Clear();
  OnDrag.Clear();
}

void InputManager::Start() {
  // Waits for Start because the pad computes its own HandleRange in its Awake.
  MeasureHandleRange();
}

void InputManager::MeasureScreen() {
  measured_ = game().Input().screenSize;
  // The shorter side is the unit of drag lengths: on a 1080 x 1920 screen, 108 pixels become 0.1
  // along either axis.
  ScreenMultiplier = static_cast<float>(std::min(measured_.x, measured_.y));
}

void InputManager::MeasureHandleRange() {
  const float width = static_cast<float>(game().Input().screenSize.x);
  const float range = Pad && width > 0.0f ? Pad->HandleRange / width : 0.0f;
  // Kept squared because Update compares it with a squared length. The pad's HandleRange is in
  // pixels, this one is not: 108 pixels on a width of 1080 give 0.01.
  HandleRange = range * range;
}

void InputManager::OnDestroy() {
  game().ClearManager(this);
}

glm::vec2 InputManager::Pointer() const {
  return game().Input().pointerPosition;
}

glm::vec3 InputManager::ToDrag(const glm::vec2& pixels) const {
  if (ScreenMultiplier <= 0.0f) return glm::vec3(0.0f);
  // Screen up becomes +z, so the drag lies in the ground plane.
  return glm::vec3(pixels.x / ScreenMultiplier, 0.0f, pixels.y / ScreenMultiplier);
}

glm::vec3 InputManager::ConvertToViewport(const glm::vec2& input) const {
  return ToDrag(input);
}

void InputManager::TouchDown() {
  if (game().Input().screenSize != measured_) {  // the screen changed size since
    MeasureScreen();
    // The pad goes first, since MeasureHandleRange reads the range it recomputes.
    if (Pad) Pad->MeasureRange();
    MeasureHandleRange();
  }
  Dragtimer = 0.0f;
  Touched = true;
  // Raised on the press itself, before any movement; TouchUp raises the matching false.
  OnDrag(true);
  if (Pad) Pad->SetPosition(Pointer());
  DragStartPosition = glm::vec3(Pointer(), 0.0f);
}

void InputManager::Update() {
  if (!Touched) return;
  const glm::vec2 pointer = Pointer();
  if (!StartDrag) {
    // The clamp makes the timer land exactly on the limit, which the equality test below relies
    // on: with a limit of 0.3, 0.29 + 0.02 is stored as 0.3.
    Dragtimer = std::clamp(Dragtimer + game().DeltaTime(), 0.0f, HoldInputTimeLimit);
    if (Dragtimer == HoldInputTimeLimit && !HasTrigeredHoldInput) {
      HasTrigeredHoldInput = true;
      OnHold(true);
    }
    const glm::vec3 d = ToDrag(pointer - glm::vec2(DragStartPosition));
    const float length2 = glm::length2(d);
    // DragMinDelta is compared with a squared length: 0.0025 means 0.05 of the shorter side, or 54
    // pixels of 1080. The first test keeps a motionless finger from starting a drag when the
    // threshold is 0.
    StartDrag = length2 > 0.0f && length2 >= DragMinDelta;
    if (!StartDrag) return;
    // Raised at every drag start, even if no hold was reported, so subscribers must accept a false
    // without a true.
    OnHold(false);
    HasTrigeredHoldInput = false;
  }
  // Must come before the ring centre is read, because a following ring moves in this call.
  if (Pad) Pad->SetHandlePosition(pointer);
  const glm::vec2 ring = Pad ? Pad->RingCenter() : glm::vec2(DragStartPosition);
  const glm::vec3 v = ToDrag(pointer - ring);
  const float length2 = glm::length2(v);
  if (length2 <= 0.0f) return;
  float distance = 1.0f;
  // A ratio of squares, so the response is not linear: halfway to HandleRange's edge gives 0.25,
  // and beyond the edge it stays at 1.
  if (DistanceSensitive)
    distance = HandleRange > 0.0f ? std::clamp(length2 / HandleRange, 0.0f, 1.0f) : 1.0f;
  Drag(v / std::sqrt(length2), distance);
}

void InputManager::TouchUp() {
  const glm::vec2 pointer = Pointer();
  // A quick swipe can end before Update has seen it as a drag. It is reported once, with a lower
  // threshold and a fixed distance, before OnDrag(false) goes out.
  if (Touched && !StartDrag) {
    const glm::vec3 d = ToDrag(pointer - glm::vec2(DragStartPosition));
    const float length2 = glm::length2(d);
    if (length2 > 0.0f && length2 >= kFlickFraction * DragMinDelta) {
      const glm::vec2 ring = Pad ? Pad->RingCenter() : glm::vec2(DragStartPosition);
      const glm::vec3 v = ToDrag(pointer - ring);
      if (glm::length2(v) > 0.0f) Drag(glm::normalize(v), kFlickDistance);
    }
  }
  OnDrag(false);
  if (HasTrigeredHoldInput) {
    HasTrigeredHoldInput = false;
    OnHold(false);
  }
  if (Pad) Pad->Reset();
  Touched = false;
  StartDrag = false;
}

// Raises no events. A TouchUp arriving afterwards still sends OnDrag(false), but no flick, because
// Touched is already false.
void InputManager::ResetInput() {
  Touched = false;
  StartDrag = false;
  if (Pad) Pad->Reset();
}

void InputManager::Drag(const glm::vec3& direction, float distance) {
  // Set before the event so that subscribers read the value for this direction.
  isMovingForward = direction.z > 0.0f;
  DragAction(direction, distance);
}

HW_DEFINE_COMPONENT(JoyPad)

namespace {

// Screen pixels per canvas unit where `rect` is placed.
float PixelsPerUnit(const RectTransform& rect) {
  const float scale = RectTransform::FrameOf(rect.gameObject()).scale;
  // The fallback keeps the result above zero, since SetHandlePosition divides by it.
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
  MeasureRange();
}

void JoyPad::MeasureRange() {
  HandleRange = 0.0f;
  if (!RectT) return;
  const float scale = PixelsPerUnit(*RectT);
  const float ringWidth = RectT->Size().x * scale;
  const float handleWidth = Handle ? Handle->Size().x * scale : 0.0f;
  // The handle's centre may travel until its edge meets the ring's: widths of 400 and 160 pixels
  // give 200 - 80 = 120. A handle wider than the ring gives 0.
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
  // Shifts by the difference instead of assigning the position, so it is the ring's centre that
  // lands there, wherever the rect's own reference point lies.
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
  if (dist > HandleRange) offset = dist > 0.0f ? toFinger * (HandleRange / dist) : glm::vec2(0.0f);
  if (Follow && dist >= HandleRange && dist > 0.0f) {
    // The ring heads for the spot that puts the finger on its edge. With a range of 100 and the
    // finger 150 to the right, the target is 50 to the right, approached by at most step pixels
    // this frame.
    const glm::vec2 target = center + toFinger / dist * (dist - HandleRange);
    const glm::vec2 moved = ConstSpeedInterpolation(center, target, step);
    RectT->SetScreenPosition(RectT->ScreenPosition() + (moved - center));
  }
  if (Handle) {
    const float scale = PixelsPerUnit(*Handle);
    const glm::vec2 now = Handle->AnchoredPosition() * scale;
    Handle->SetAnchoredPosition(ConstSpeedInterpolation(now, offset, step) / scale);
  }
  SetGlowDirection(HandleOffset());
}

glm::vec2 JoyPad::ConstSpeedInterpolation(const glm::vec2& P1, const glm::vec2& P2, float Speed) {
  const glm::vec2 delta = P2 - P1;
  const float length = glm::length(delta);
  if (length <= 0.0f) return P2;
  // Speed is the largest distance for this one call, not a rate. The clamp prevents overshoot:
  // from 0 to 10, a Speed of 3 gives 3 and 15 gives 10.
  return P1 + delta / length * std::clamp(Speed, 0.0f, length);
}

void JoyPad::SetGlowDirection(const glm::vec2& direction) {
  if (!Glow || glm::length2(direction) <= 0.0f) return;
  // The angle that turns the glow's up axis towards the direction, counter-clockwise positive:
  // right (1, 0) gives -90 degrees. A zero direction returned above, keeping the last angle.
  const float angle = std::atan2(-direction.x, direction.y);
  Glow->transform().SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

void JoyPad::Reset() {
  if (RectT) RectT->SetAnchoredPosition(glm::vec2(0.0f));
  if (Glow) Glow->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (Handle) Handle->SetAnchoredPosition(glm::vec2(0.0f));
}

void RegisterInputTypes(TypeRegistry& registry) {
  AddComponentWithHandlers<InputManager>(registry);
  AddComponentWithHandlers<JoyPad>(registry);
}

}  // namespace hw
