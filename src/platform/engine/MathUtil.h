#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace hw {

// Vector helpers in the world's conventions (Transform.h): y is up, +z a thing's facing, and a
// positive angle about +y turns +z towards +x (clockwise seen from above). Angles in degrees.

// Below this length a vector has no direction (SafeNormalize).
inline constexpr float kMinDirectionLength = 1e-5f;

// The signed angle that turns `from` onto `to` about the vertical axis, in (-180, 180]:
// positive from +z towards +x. Measured in the horizontal plane: the y components are ignored,
// so a tilted facing gives the turn a driver would steer. 0 when either has no horizontal part.
inline float SignedAngleAboutUp(const glm::vec3& from, const glm::vec3& to) {
  const float cross = from.z * to.x - from.x * to.z;  // the y of cross(from, to)
  const float dot = from.x * to.x + from.z * to.z;
  if (cross == 0.0f && dot == 0.0f) return 0.0f;
  return glm::degrees(std::atan2(cross, dot));
}

// `v` turned by `degrees` about the vertical axis (positive: +z towards +x); y is kept.
inline glm::vec3 TurnAboutUp(const glm::vec3& v, float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

// `v` scaled to length 1, or `fallback` (returned as given) when `v` is shorter than
// kMinDirectionLength or not finite. The fallback states what a caller means by "no
// direction": keep the current facing, stand still (a zero vector), point forward.
template <glm::length_t N>
glm::vec<N, float> SafeNormalize(const glm::vec<N, float>& v, const glm::vec<N, float>& fallback) {
  const float length = glm::length(v);
  if (!(length >= kMinDirectionLength) || !std::isfinite(length)) return fallback;
  return v / length;
}

// The quadratic Bezier point at `k` (clamped to [0, 1]) from `start` over `control` to `end`:
// lerp(lerp(start, control, k), lerp(control, end, k), k). Arc flights raise `control` above
// the midpoint of `start` and `end`. A `k` that is not a number (0 / 0: a flight of no
// duration before its first step) counts as 0.
inline glm::vec3 QuadraticBezier(const glm::vec3& start, const glm::vec3& control,
                                 const glm::vec3& end, float k) {
  k = k >= 0.0f ? std::min(k, 1.0f) : 0.0f;
  return glm::mix(glm::mix(start, control, k), glm::mix(control, end, k), k);
}

}  // namespace hw
