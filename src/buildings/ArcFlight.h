#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hw {

// The arc every delivered piece flies: a quadratic Bezier curve from `start` to `end` whose
// control point is their midpoint raised by a height on the vertical axis.
struct ArcFlight {
  glm::vec3 start{0.0f};
  glm::vec3 control{0.0f};
  glm::vec3 end{0.0f};

  ArcFlight() = default;
  ArcFlight(const glm::vec3& from, const glm::vec3& to, float height,
            const glm::vec3& up = {0.0f, 1.0f, 0.0f})
      : start(from), control((from + to) * 0.5f + up * height), end(to) {}

  // The point at k (clamped to [0, 1]); exactly `end` at 1.
  glm::vec3 At(float k) const {
    k = glm::clamp(k, 0.0f, 1.0f);
    if (k >= 1.0f) return end;
    return glm::mix(glm::mix(start, control, k), glm::mix(control, end, k), k);
  }

  // Normalised linear interpolation along the shorter way; exactly `to` at 1.
  static glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float k) {
    k = glm::clamp(k, 0.0f, 1.0f);
    if (k >= 1.0f) return to;
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - k) + target * k);
  }
};

}  // namespace hw
