/*
 * Picks which virtual camera has the view and works out where it stands. Enabled cameras sit in
 * one list shared by all scenes, which Live searches. During a frame callers hand points to
 * FramePoint; UpdatePose then turns them into a pull-back goal through PullBackFor, moves the
 * object, turns it to its look-at target and forgets the points. The points must therefore arrive
 * before UpdatePose runs.
 */
#include "platform/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Game.h"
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
  f("maxPullBack", maxPullBack);
  f("safeArea", safeArea);
  f("framingSpeed", framingSpeed);
}

void VirtualCamera::OnEnable() {
  // Every activation takes a higher number, so a camera switched off and on again wins ties in
  // Live.
  activation_ = ++ActivationCounter();
  LiveCameras().push_back(this);
}

// The list holds raw pointers, so a camera has to leave it here before it is destroyed.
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

void VirtualCamera::FramePoint(const glm::vec3& world, float limit) {
  if (framePointCount_ < kMaxFramePoints) framePoints_[framePointCount_++] = world;
  frameLimit_ = std::max(frameLimit_, limit);
}

bool VirtualCamera::InSafeArea(const glm::vec3& position, const glm::vec3& world,
                               float aspect) const {
  const Transform& t = transform();
  const glm::vec3 d = world - position;
  // Depth along the view; at or behind the camera the projection below has no meaning. With a
  // field of view of 50 and depth 20, halfHeight is about 9.33, so a point 9.33 above the axis
  // gives v = 1, and a top share of 0.2 admits it only up to about 5.6.
  const float z = glm::dot(d, t.Forward());
  if (z <= 0.0f) return false;
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * z;
  const float u = 0.5f + 0.5f * glm::dot(d, t.Right()) / (halfHeight * aspect);
  const float v = 0.5f + 0.5f * glm::dot(d, t.Up()) / halfHeight;
  return u >= safeArea.x && v >= safeArea.y && u <= 1.0f - safeArea.z && v <= 1.0f - safeArea.w;
}

float VirtualCamera::PullBackFor(const glm::vec3& target, const glm::vec3* points, int count,
                                 float aspect, float limit) const {
  const float most = std::max({maxPullBack, limit, 1.0f});
  auto frames = [&](float k) {
    const glm::vec3 position = target + followOffset * k;
    for (int i = 0; i < count; ++i)
      if (!InSafeArea(position, points[i], aspect)) return false;
    return true;
  };
  if (count <= 0 || frames(1.0f)) return 1.0f;
  if (!frames(most)) return most;
  // Halving 14 times narrows 1..3 to about 0.0001. The search takes it that a factor beyond a
  // framing one frames too, and returns `high`, which has been tested.
  float low = 1.0f, high = most;  // low does not frame, high does
  for (int step = 0; step < 14; ++step) {
    const float mid = 0.5f * (low + high);
    (frames(mid) ? high : low) = mid;
  }
  return high;
}

VirtualCamera::Pose VirtualCamera::UpdatePose() {
  Transform& t = transform();
  if (follow && std::max(maxPullBack, frameLimit_) > 1.0f) {
    const glm::ivec2 screen = game().Input().screenSize;
    const float aspect = screen.y > 0 ? float(screen.x) / float(screen.y) : 9.0f / 16.0f;
    const glm::vec3 target = follow->transform().Position();
    const float goal = PullBackFor(target, framePoints_, framePointCount_, aspect, frameLimit_);
    // Capped at 1 so that a long frame lands on the goal and cannot overshoot: at speed 2, a 0.05
    // s frame covers a tenth of the gap, one of 0.5 s or more all of it.
    const float k = std::min(1.0f, game().DeltaTime() * framingSpeed);
    pullBack_ = framed_ ? pullBack_ + (goal - pullBack_) * k : goal;  // the first view: at once
    framed_ = true;
    t.SetPosition(target + followOffset * pullBack_);
  } else if (follow) {
    t.SetPosition(follow->transform().Position() + followOffset);
  }
  framePointCount_ = 0;
  frameLimit_ = 0.0f;
  if (lookAt) {
    const glm::vec3 dir = lookAt->transform().Position() - t.Position();
    if (glm::dot(dir, dir) > 1e-8f) t.SetRotation(Transform::LookRotation(dir));
  }
  return {t.Position(), t.Rotation(), fieldOfView};
}

}  // namespace hw
