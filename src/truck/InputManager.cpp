/*
 * Polls the pointer and publishes it as a direction and a distance. The touch handlers open and
 * close a touch; in between, Update moves it from waiting to dragging, with Touched and StartDrag
 * as the shared state. Lengths are compared squared throughout, and both a drag and a flick leave
 * through Drag. The pad is moved before its ring centre is read, because directions are measured
 * from that centre.
 */
#include "truck/InputManager.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "truck/JoyPad.h"

namespace hw {

HW_DEFINE_COMPONENT(InputManager)

InputManager* InputManager::instance = nullptr;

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
  instance = this;
  auto pads = gameObject().GetComponentsInChildren<JoyPad>(true);
  Pad = pads.empty() ? nullptr : pads.front();
  const glm::ivec2 screen = game().Input().screenSize;
  ScreenMultiplier = static_cast<float>(std::min(screen.x, screen.y));
  DragAction.Clear();
  OnHold.Clear();
  OnDrag.Clear();
}

// Waits for Start because the pad computes its own HandleRange in Awake. The ratio is squared to
// match the squared lengths in Update: 108 pixels on a width of 1080 gives 0.1, stored as 0.01.
void InputManager::Start() {
  const float width = static_cast<float>(game().Input().screenSize.x);
  const float range = Pad && width > 0.0f ? Pad->HandleRange / width : 0.0f;
  HandleRange = range * range;
}

void InputManager::OnDestroy() {
  // A newer manager may already have taken the slot in its Awake, so only the current holder
  // clears it.
  if (instance == this) instance = nullptr;
}

glm::vec2 InputManager::Pointer() const {
  return game().Input().pointerPosition;
}

glm::vec3 InputManager::ToDrag(const glm::vec2& pixels) const {
  if (ScreenMultiplier <= 0.0f) return glm::vec3(0.0f);
  return glm::vec3(pixels.x / ScreenMultiplier, 0.0f, pixels.y / ScreenMultiplier);
}

glm::vec3 InputManager::ConvertToViewport(const glm::vec2& input) const {
  return ToDrag(input);
}

void InputManager::TouchDown() {
  Dragtimer = 0.0f;
  Touched = true;
  OnDrag(true);
  if (Pad) Pad->SetPosition(Pointer());
  // Kept apart from the ring's centre, which can move: the drag threshold is measured from where
  // the finger landed.
  DragStartPosition = glm::vec3(Pointer(), 0.0f);
}

void InputManager::Update() {
  if (!Touched) return;
  const glm::vec2 pointer = Pointer();
  if (!StartDrag) {
    // The clamp makes the timer land exactly on the limit, which the equality test below relies
    // on. The flag then stops later frames from reporting the same hold again.
    Dragtimer = std::clamp(Dragtimer + game().DeltaTime(), 0.0f, HoldInputTimeLimit);
    if (Dragtimer == HoldInputTimeLimit && !HasTrigeredHoldInput) {
      HasTrigeredHoldInput = true;
      OnHold(true);
    }
    const glm::vec3 d = ToDrag(pointer - glm::vec2(DragStartPosition));
    const float length2 = glm::length2(d);
    // The threshold is a squared length: 0.01 starts a drag at a tenth of the short side. The test
    // against 0 keeps a resting finger from starting one when DragMinDelta is 0.
    StartDrag = length2 > 0.0f && length2 >= DragMinDelta;
    if (!StartDrag) return;
    // Raised at every drag start, even if no hold was reported, so subscribers must accept a false
    // without a true before it.
    OnHold(false);
    HasTrigeredHoldInput = false;
  }
  if (Pad) Pad->SetHandlePosition(pointer);
  const glm::vec2 ring = Pad ? Pad->RingCenter() : glm::vec2(DragStartPosition);
  const glm::vec3 v = ToDrag(pointer - ring);
  const float length2 = glm::length2(v);
  if (length2 <= 0.0f) return;
  float distance = 1.0f;
  // Both operands are squared, so the result is too: a drag vector half as long as the range gives
  // 0.25. Without a range the distance stays 1.
  if (DistanceSensitive)
    distance = HandleRange > 0.0f ? std::clamp(length2 / HandleRange, 0.0f, 1.0f) : 1.0f;
  Drag(v / std::sqrt(length2), distance);
}

void InputManager::TouchUp() {
  const glm::vec2 pointer = Pointer();
  if (Touched && !StartDrag) {
    const glm::vec3 d = ToDrag(pointer - glm::vec2(DragStartPosition));
    const float length2 = glm::length2(d);
    // Catches a swipe released before Update saw a drag. The fraction applies to the squared
    // threshold: with DragMinDelta 0.01 a flick needs 0.003, about 0.055 of the short side.
    if (length2 > 0.0f && length2 >= kFlickFraction * DragMinDelta) {
      // Read before the pad is reset below, which would move the ring away from the touch.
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

void InputManager::ResetInput() {
  Touched = false;
  StartDrag = false;
  if (Pad) Pad->Reset();
}

void InputManager::Drag(const glm::vec3& direction, float distance) {
  // Stored before the event goes out, so a subscriber asking IsMovingForward gets the answer for
  // this drag. A purely sideways drag counts as not forward.
  isMovingForward = direction.z > 0.0f;
  DragAction(direction, distance);
}

}  // namespace hw
