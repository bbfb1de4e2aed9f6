/*
 * Settles objects on the ground below them, one frame at a time. Both components cast down from
 * the present position, let Ease mix the old height with the wanted one, and write the position
 * back with x and z untouched. The two-probe variant also turns the height difference between its
 * hits into the vertical part of the facing.
 */
#include "truck/HeightManager.h"

#include <algorithm>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"

namespace hw {

HW_DEFINE_COMPONENT(HeightManager)
HW_DEFINE_COMPONENT(HeightManager1)

namespace {
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);

// The clamp keeps the share within 0..1, so a long frame lands on the target instead of passing
// it: at dt 0.02 a gap of 5 closes by 1, at dt 0.2 it closes whole.
float Ease(float from, float to, float dt) {
  return from + (to - from) * std::clamp(HeightManager::kFollowRate * dt, 0.0f, 1.0f);
}
}  // namespace

void HeightBounds::Reflect(Fields& fields) {
  fields("center", center);
  fields("size", size);
}

void HeightManager::Reflect(Fields& fields) {
  fields("offsetPosY", offsetPosY);
  fields("bounds", bounds);
  fields("groundLayers", groundLayers);
}

void HeightManager::Update() {
  Transform& t = transform();
  const glm::vec3 p = t.Position();
  RaycastHit hit;
  float y = p.y;
  // The cast takes half extents, hence the halved size. The object's rotation is not applied to
  // the box or to its centre offset.
  if (game().GetPhysics().BoxCast(p + bounds.center, bounds.size / 2.0f, glm::quat(1, 0, 0, 0),
                                  kDown, kCastDistance, static_cast<uint32_t>(groundLayers), hit))
    y = Ease(p.y, hit.point.y + offsetPosY, game().DeltaTime());
  t.SetPosition({p.x, y, p.z});
}

void HeightManager1::Reflect(Fields& fields) {
  fields("offsetPosY", offsetPosY);
  fields("bounds", bounds);
  fields("groundLayers", groundLayers);
  fields("pos1", pos1);
  fields("pos2", pos2);
}

void HeightManager1::Update() {
  if (!pos1 || !pos2) return;
  Transform& t = transform();
  const glm::vec3 p = t.Position();
  const uint32_t mask = static_cast<uint32_t>(groundLayers);
  Physics& physics = game().GetPhysics();
  RaycastHit front, back;
  if (!physics.Raycast(pos1->transform().Position(), kDown, HeightManager::kCastDistance, mask,
                       front) ||
      !physics.Raycast(pos2->transform().Position(), kDown, HeightManager::kCastDistance, mask,
                       back))
    return;  // the height and the facing stay
  const float y = Ease(p.y, offsetPosY + (front.point.y + back.point.y) / 2.0f, game().DeltaTime());
  const glm::vec3 slope = front.point - back.point;
  const float length = glm::length(slope);
  if (length > 1e-5f) {
    const glm::vec3 f = t.Forward();
    // Only y is replaced: a front hit 3 higher and 4 further on gives length 5 and y 0.6, while x
    // and z keep the present heading.
    t.SetForward({f.x, slope.y / length, f.z});
  }
  t.SetPosition({p.x, y, p.z});
}

}  // namespace hw
