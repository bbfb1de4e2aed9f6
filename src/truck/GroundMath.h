#pragma once
#include <glm/glm.hpp>

#include "platform/engine/MathUtil.h"

namespace hw {

// The truck's driving on the ground plane, on top of the engine's vector helpers (MathUtil.h).
struct GroundMath {
  static constexpr float kEpsilon = kMinDirectionLength;

  // `v` with y dropped, normalised; `fallback` when nothing is left of it.
  static glm::vec3 OnGround(const glm::vec3& v, const glm::vec3& fallback);
  // from + (to - from) * k. When the straight blend collapses to (nearly) zero (to is opposite
  // from and k is one half), `from` turned by `stallDegrees` towards `to` instead, with from's
  // length; `stalled` tells which happened.
  static glm::vec3 Blend(const glm::vec3& from, const glm::vec3& to, float k, float stallDegrees,
                         bool& stalled);
};

}  // namespace hw
