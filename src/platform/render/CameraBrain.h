#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/render/VirtualCamera.h"

namespace hw {

class Camera;

// Sits on the main camera's object and, every frame after Update and the sequences
// (LateUpdate), moves the camera to the live virtual camera of the scene (VirtualCamera::Live).
// When the live one changes the view blends from where the camera was to the new placement
// over the new camera's blendTime (or `defaultBlend`) seconds of game time, easing in and out.
// The first live camera of a scene, and any after a time with none, is cut to without a blend.
// With no live virtual camera the camera stays where it is.
class CameraBrain : public Component {
  HW_COMPONENT(CameraBrain)
 public:
  void Reflect(Fields& fields) override;
  void LateUpdate() override;

  // state
  VirtualCamera* Current() const { return current_.get(); }
  bool Blending() const { return blendDuration_ > 0.0f && blendElapsed_ < blendDuration_; }

  float defaultBlend = 1.0f;

 private:
  Ref<VirtualCamera> current_;
  VirtualCamera::Pose from_;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
};

}  // namespace hw
