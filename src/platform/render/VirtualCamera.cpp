#include "platform/render/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"

namespace hw {

HW_DEFINE_COMPONENT(VirtualCamera)

namespace {
std::vector<VirtualCamera*>& LiveCameras() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}
uint64_t& ActivationCounter() {
  static uint64_t counter = 0;
  return counter;
}
}  // namespace

void VirtualCamera::Reflect(Fields& f) {
  f("follow", follow);
  f("lookAt", lookAt);
  f("followOffset", followOffset);
  f("priority", priority);
  f("fieldOfView", fieldOfView);
  f("blendTime", blendTime);
}

void VirtualCamera::OnEnable() {
  activation_ = ++ActivationCounter();
  LiveCameras().push_back(this);
}

void VirtualCamera::OnDisable() {
  auto& live = LiveCameras();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

VirtualCamera* VirtualCamera::Live(const Scene& scene) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : LiveCameras()) {
    if (&c->gameObject().GetScene() != &scene) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activation_ > best->activation_))
      best = c;
  }
  return best;
}

VirtualCamera::Pose VirtualCamera::UpdatePose() {
  Transform& t = transform();
  if (follow) t.SetPosition(follow->transform().Position() + followOffset);
  if (lookAt) {
    const glm::vec3 dir = lookAt->transform().Position() - t.Position();
    if (glm::dot(dir, dir) > 1e-8f) t.SetRotation(Transform::LookRotation(dir));
  }
  return {t.Position(), t.Rotation(), fieldOfView};
}

}  // namespace hw
