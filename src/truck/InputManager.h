#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "truck/JoyPad.h"

namespace hw {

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
  static InputManager* Instance() { return instance; }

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
  static InputManager* instance;
  glm::vec2 Pointer() const;
  glm::vec3 ToDrag(const glm::vec2& pixels) const;  // zero when the screen has no size

  bool isMovingForward = false;
};

}  // namespace hw
