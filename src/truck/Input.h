#pragma once
// Driving input: the on-screen pad (JoyPad) and the input manager that turns a drag into a
// heading and a speed (InputManager).
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Game.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace hw {

// The floating on-screen joystick: a base ring (this object's rectangle), a handle inside it
// and a glow that points at the handle. Positions are screen pixels; the handle's position is
// relative to the ring's centre. The InputManager drives it; nothing else should.
class JoyPad : public Component {
  HW_COMPONENT(JoyPad)
 public:
  static constexpr float kDefaultFollowSpeed = 35.0f;

  void Reflect(Fields& fields) override;
  void Awake() override;
  static void RegisterHandlers(class HandlerTable& table);

  // placement
  void SetPosition(const glm::vec2& position);        // ring under `position`, handle centred
  void SetHandlePosition(const glm::vec2& position);  // one frame's step towards the finger
  void Reset();                                       // home placement, glow up, handle centred
  void SetGlowDirection(const glm::vec2& direction);  // a zero direction keeps the rotation
  void SetFollow() { Follow = !Follow; }
  // HandleRange from the ring's and the handle's sizes on the screen as it is now (Awake, and
  // the input manager when the screen changed size).
  void MeasureRange();

  // A step of at most `Speed` from P1 towards P2 that never overshoots; P2 when they coincide.
  static glm::vec2 ConstSpeedInterpolation(const glm::vec2& P1, const glm::vec2& P2, float Speed);

  // queries
  glm::vec2 RingCenter() const;    // screen pixels
  glm::vec2 HandleOffset() const;  // handle's local position, pixels from the ring's centre
  float GlowAngle() const;         // degrees about the screen's z, 0 = up

  // designer-set
  Ref<RectTransform> RectT;   // the ring (this object's own rectangle when unset)
  Ref<RectTransform> Handle;  // a child of the ring
  Ref<RectTransform> Glow;
  float HandleFollowSpeed = kDefaultFollowSpeed;  // pixels per second
  bool Follow = true;  // the ring follows a finger beyond the handle's range

  float HandleRange = 0.0f;  // pixels, computed in Awake
};

// Turns the primary pointer into the steering signal of a level: one per level scene,
// published as `Instance`. The scene wires its input surface's pointer-down and pointer-up to
// `TouchDown` and `TouchUp`.
//
// Drag vectors are on the ground plane: a screen offset (dx, dy) in pixels is
// (dx / s, 0, dy / s) with s = `ScreenMultiplier`, the screen's short side, so screen right is
// +x, screen up is +z and a drag across the short side has length 1.
//
// A touch runs idle -> touched (`OnDrag(true)`, the pad under the finger) -> possibly held
// (`OnHold(true)` after `HoldInputTimeLimit` s without a drag) -> dragging (the squared drag
// length reached `DragMinDelta`; the hold ends, `DragAction` every frame with the unit direction
// from the ring's centre to the finger) -> released (a touch that never dragged may send one
// flick of distance 1.5; `OnDrag(false)`, then `OnHold(false)` if a hold was reported).
//
// The callbacks are cleared in Awake: subscribe in Start. A drag vector of zero length (the
// finger on the ring's centre) publishes nothing; a zero-sized screen publishes nothing either.
// A screen that changed size since (a resized window, a turned phone) is measured again at the
// next touch-down: the drag scale and the pad's reach follow it, one touch at a time.
class InputManager : public Component {
  HW_COMPONENT(InputManager)
 public:
  static constexpr float kFlickFraction = 0.3f;  // of DragMinDelta, for a flick at release
  static constexpr float kFlickDistance = 1.5f;

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterHandlers(class HandlerTable& table);

  // class-level
  static InputManager* Instance() { return Game::CurrentManager<InputManager>(); }

  // the input surface's handlers
  void TouchDown();
  void TouchUp();

  // steering
  void ResetInput();  // forgets the touch and resets the pad; raises nothing
  void Drag(const glm::vec3& direction, float distance);
  glm::vec3 ConvertToViewport(const glm::vec2& input) const;
  bool IsMovingForward() const { return isMovingForward; }

  // callbacks
  Event<bool> OnDrag;                  // true at touch-down, false at touch-up
  Event<glm::vec3, float> DragAction;  // (unit direction on the ground plane, distance)
  Event<bool> OnHold;                  // true when a hold starts, false when it ends

  // designer-set
  float HoldInputTimeLimit = 1.0f;  // seconds at rest before a hold
  float DragMinDelta = 1.0f;        // squared drag length at which a drag starts
  bool DistanceSensitive = false;   // distance from the handle's displacement instead of 1

  // state
  Ref<JoyPad> Pad;  // the first JoyPad among the children
  bool Touched = false;
  bool StartDrag = false;
  float Dragtimer = 0.0f;
  glm::vec3 DragStartPosition{0.0f};  // pixels
  float ScreenMultiplier = 0.0f;      // pixels
  float ScreenHeight = 0.0f;          // not read
  float HandleRange = 0.0f;           // squared handle radius in drag-vector units
  bool HasTrigeredHoldInput = false;

 private:
  glm::vec2 Pointer() const;
  glm::vec3 ToDrag(const glm::vec2& pixels) const;  // zero when the screen has no size
  void MeasureScreen();                             // ScreenMultiplier from the screen
  void MeasureHandleRange();                        // HandleRange from the pad and the screen

  bool isMovingForward = false;
  glm::ivec2 measured_{0};  // the screen size the drag scale was taken from
};

// The driving-input components of truck/ (InputManager, JoyPad), for the content loader.
// Called once, from RegisterTruckTypes.
void RegisterInputTypes(TypeRegistry& registry);

}  // namespace hw
