#pragma once
#include <glm/glm.hpp>

namespace hw {

// Vector helpers of the truck's driving, on the ground plane (y up). Angles are in degrees; a
// positive angle about the vertical axis turns +z towards +x (clockwise seen from above).
struct GroundMath {
  static constexpr float kEpsilon = 1e-5f;

  // The angle from `from` to `to` (0..180), signed by the turn about +y; 0 when either is zero.
  static float SignedAngle(const glm::vec3& from, const glm::vec3& to);
  // `v` turned by `degrees` about the vertical axis; its length is kept.
  static glm::vec3 TurnAboutUp(const glm::vec3& v, float degrees);
  // `v` scaled to length 1, or `fallback` when `v` is (nearly) zero.
  static glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback);
  // `v` with y dropped, normalised; `fallback` when nothing is left of it.
  static glm::vec3 OnGround(const glm::vec3& v, const glm::vec3& fallback);
  // from + (to - from) * k. When the straight blend collapses to (nearly) zero (to is opposite
  // from and k is one half), `from` turned by `stallDegrees` towards `to` instead, with from's
  // length; `stalled` tells which happened.
  static glm::vec3 Blend(const glm::vec3& from, const glm::vec3& to, float k, float stallDegrees,
                         bool& stalled);
};

}  // namespace hw
