/*
 * Evaluates a curve by searching its keys in order for the first one at or after the given time
 * and blending from the key before it.
 */
#include "buildings/AnimationCurve.h"

#include "platform/content/Reflect.h"

namespace hw {

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 1.0f;
  if (time <= keys.front().x) return keys.front().y;
  for (size_t i = 1; i < keys.size(); ++i) {
    const glm::vec2& a = keys[i - 1];
    const glm::vec2& b = keys[i];
    if (time > b.x) continue;
    const float span = b.x - a.x;
    if (span <= 0.0f) return b.y;
    // With keys (0, 0) and (0.7, 1.15), time 0.35 is halfway and gives 0.575.
    return a.y + (b.y - a.y) * ((time - a.x) / span);
  }
  return keys.back().y;
}

void AnimationCurve::Reflect(Fields& fields) {
  fields("keys", keys);
}

}  // namespace hw
