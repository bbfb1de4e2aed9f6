/*
 * Tests ground points and shortens ground steps against an outer rectangle and its cutouts.
 */
#include "truck/PlayArea.h"

#include <algorithm>

#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(PlayArea)

void GroundRect::Reflect(Fields& fields) {
  fields("min", min);
  fields("max", max);
}

void PlayArea::Reflect(Fields& fields) {
  fields("min", min);
  fields("max", max);
  fields("cutouts", cutouts);
}

bool PlayArea::Contains(glm::vec2 p) const {
  if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
  for (const GroundRect& cut : cutouts)
    if (cut.Contains(p)) return false;
  return true;
}

float PlayArea::ClipAxis(glm::vec2 from, float step, int axis) const {
  const int other = 1 - axis;
  const float a = from[axis];
  // The inner clamp to 0 matters outside the land: at 65 with max 60, a step of 2 becomes 0 rather
  // than -5.
  if (step > 0.0f) step = std::min(step, std::max(0.0f, max[axis] - a));
  if (step < 0.0f) step = std::max(step, std::min(0.0f, min[axis] - a));
  for (const GroundRect& cut : cutouts) {
    // A cutout blocks only when the point lies strictly within its span on the other axis, so
    // driving along its edge stays possible.
    if (from[other] <= cut.min[other] || from[other] >= cut.max[other]) continue;
    // With a cutout from 10 to 20, a step of 5 from 8 is cut to 2. From inside it neither test
    // holds.
    if (step > 0.0f && a <= cut.min[axis]) step = std::min(step, cut.min[axis] - a);
    if (step < 0.0f && a >= cut.max[axis]) step = std::max(step, cut.max[axis] - a);
  }
  return step;
}

glm::vec2 PlayArea::Clip(glm::vec2 from, glm::vec2 step) const {
  const float dx = ClipAxis(from, step.x, 0);
  // Starts from the x already moved, so a diagonal step cannot cut across a cutout's corner.
  const float dz = ClipAxis({from.x + dx, from.y}, step.y, 1);
  return {dx, dz};
}

}  // namespace hw
