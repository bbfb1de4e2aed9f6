/*
 * Vector steps for driving on the ground plane, with a substitute where the plain result would
 * have no usable direction.
 */
#include "truck/GroundMath.h"

#include <algorithm>
#include <cmath>

namespace hw {

glm::vec3 GroundMath::OnGround(const glm::vec3& v, const glm::vec3& fallback) {
  return SafeNormalize(glm::vec3(v.x, 0.0f, v.z), fallback);
}

glm::vec3 GroundMath::Blend(const glm::vec3& from, const glm::vec3& to, float k, float stallDegrees,
                            bool& stalled) {
  const glm::vec3 blended = from + (to - from) * k;
  const float scale = std::max(glm::length(from), glm::length(to));
  // The limit is 0.001, growing with vectors longer than 1. From (0,0,1) to (0,0,-1), k 0.5 gives
  // zero and stalls; k 0.25 gives (0,0,0.5) and does not.
  stalled = glm::length(blended) <= 1e-3f * std::max(scale, 1.0f);
  if (!stalled) return blended;
  // Exactly opposite: either way round is as short; turn clockwise then.
  const float side = SignedAngleAboutUp(from, to) < 0.0f ? -1.0f : 1.0f;
  return TurnAboutUp(from, side * stallDegrees);
}

}  // namespace hw
