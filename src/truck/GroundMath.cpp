#include "truck/GroundMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace hw {

float GroundMath::SignedAngle(const glm::vec3& from, const glm::vec3& to) {
  const float lengths = glm::length(from) * glm::length(to);
  if (lengths < kEpsilon * kEpsilon) return 0.0f;
  const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
  const float angle = glm::degrees(std::acos(cosine));
  return glm::cross(from, to).y < 0.0f ? -angle : angle;
}

glm::vec3 GroundMath::TurnAboutUp(const glm::vec3& v, float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v;
}

glm::vec3 GroundMath::SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float length = glm::length(v);
  return length > kEpsilon ? v / length : fallback;
}

glm::vec3 GroundMath::OnGround(const glm::vec3& v, const glm::vec3& fallback) {
  return SafeNormalize(glm::vec3(v.x, 0.0f, v.z), fallback);
}

glm::vec3 GroundMath::Blend(const glm::vec3& from, const glm::vec3& to, float k, float stallDegrees,
                            bool& stalled) {
  const glm::vec3 blended = from + (to - from) * k;
  const float scale = std::max(glm::length(from), glm::length(to));
  stalled = glm::length(blended) <= 1e-3f * std::max(scale, 1.0f);
  if (!stalled) return blended;
  // Exactly opposite: either way round is as short; turn clockwise then.
  const float side = SignedAngle(from, to) < 0.0f ? -1.0f : 1.0f;
  return TurnAboutUp(from, side * stallDegrees);
}

}  // namespace hw
