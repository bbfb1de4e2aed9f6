#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hw {

// How many of the truck's colliders stand in one trigger volume. The volumes report every
// collider of the truck on its own (CarriageTrigger, BuildingTrigger), so a building that asks
// "is the truck here?" counts them: +1 at each enter, -1 at each exit, never below 0. The truck
// is in the zone while the count is above 0; it has left when the last collider has.
//
// The physics reports the exit of a collider that is disabled, deactivated or destroyed inside
// the volume, so a truck losing a part in the zone does not keep the count up.
class ZoneOccupancy {
 public:
  void Enter() { ++count_; }
  // True when this exit emptied the zone (an exit with nothing counted leaves it empty too).
  bool Exit() {
    if (count_ > 0) --count_;
    return count_ == 0;
  }

  // queries
  bool Occupied() const { return count_ > 0; }
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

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
