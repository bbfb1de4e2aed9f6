/*
 * Keeps a list of timed positions, oldest first: each late update drops expired points from the
 * front, then may add the current position at the back.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"

namespace hw {

HW_DEFINE_COMPONENT(TrailRenderer)

void TrailRenderer::Reflect(Fields& f) {
  f("emitting", emitting);
  f("time", time);
  f("width", width);
  f("minVertexDistance", minVertexDistance);
  f("color", color);
  f("flat", flat);
}

void TrailRenderer::LateUpdate() {
  const float now = game().Time();
  // Points are added in time order, so the expired ones form a prefix. With `time` 0.6 and now
  // 5.0, a point from 4.3 goes and one from 4.5 stays.
  const auto old = std::find_if(points_.begin(), points_.end(),
                                [&](const Point& p) { return now - p.time <= time; });
  points_.erase(points_.begin(), old);
  if (!emitting) return;
  const glm::vec3 here = transform().Position();
  if (points_.empty()) {
    points_.push_back({here, now});
    return;
  }
  const glm::vec3 d = here - points_.back().position;
  if (glm::dot(d, d) >= minVertexDistance * minVertexDistance) points_.push_back({here, now});
}

}  // namespace hw
