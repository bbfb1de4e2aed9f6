/*
 * Each LateUpdate asks for the live virtual camera, restarts the blend if it changed, then writes
 * the resulting pose to the transform and the camera's field of view.
 */
#include "platform/render/CameraBrain.h"

#include <algorithm>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace hw {

HW_DEFINE_COMPONENT(CameraBrain)

void CameraBrain::Reflect(Fields& f) {
  f("defaultBlend", defaultBlend);
}

void CameraBrain::LateUpdate() {
  VirtualCamera* live = VirtualCamera::Live(scene());
  Camera* camera = gameObject().GetComponent<Camera>();
  if (!live) {
    // Forgetting the camera makes the next live one a cut.
    current_ = nullptr;
    return;
  }
  Transform& t = transform();
  if (live != current_) {
    const bool cut = current_ == nullptr;
    current_ = live;
    // The start is the pose shown now, so a change in mid-blend goes on without a jump.
    from_ = {t.Position(), t.Rotation(), camera ? camera->fieldOfView : live->fieldOfView};
    blendElapsed_ = 0.0f;
    // A negative blendTime selects defaultBlend; 0 cuts.
    blendDuration_ = cut ? 0.0f : (live->blendTime >= 0.0f ? live->blendTime : defaultBlend);
  } else {
    blendElapsed_ += game().DeltaTime();
  }
  VirtualCamera::Pose to = live->UpdatePose();
  if (blendDuration_ > 0.0f && blendElapsed_ < blendDuration_) {
    const float k = std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
    // Smoothstep: a quarter of the time gives about 0.16 of the way.
    const float e = k * k * (3.0f - 2.0f * k);
    to.position = glm::mix(from_.position, to.position, e);
    to.rotation = glm::slerp(from_.rotation, to.rotation, e);
    to.fieldOfView = glm::mix(from_.fieldOfView, to.fieldOfView, e);
  }
  t.SetPosition(to.position);
  t.SetRotation(to.rotation);
  if (camera) camera->fieldOfView = to.fieldOfView;
}

}  // namespace hw
