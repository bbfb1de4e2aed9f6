#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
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

}  // namespace hw
