#pragma once
// What every building shares: the count of the truck's colliders in a zone (ZoneOccupancy) and
// the arc a piece flies between the truck and a building (ArcFlight).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"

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

// The flight of a piece between the truck and a building, one step a frame: a quadratic Bezier
// arc from `start` to `end` whose control point is their midpoint raised by a height on the
// vertical axis, over `duration` seconds of game time. The sites, the factories, the houses and
// the ship fly their pieces with it; each says whether the piece turns and scales on the way
// and in which frame (world, or the piece's parent) the ends are given.
//
// Step advances the flight by a frame's time and places the piece at the share reached (0..1,
// exactly the end pose at 1; a flight of no duration lands at its first step): position on the arc,
// rotation by Nlerp from `startRot` to `endRot`, scale linearly from `startScale` to `endScale`. An
// end may be moved while it flies (a factory's cell); the arc follows it.
struct ArcFlight {
  glm::vec3 start{0.0f};
  glm::vec3 control{0.0f};
  glm::vec3 end{0.0f};
  float height = 0.0f;
  float duration = 0.0f;
  float elapsed = 0.0f;
  bool local = false;   // the ends are in the piece's parent's frame
  bool turns = false;   // rotation from startRot to endRot
  bool scales = false;  // scale from startScale to endScale
  glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat endRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 startScale{1.0f};
  glm::vec3 endScale{1.0f};

  ArcFlight() = default;
  ArcFlight(const glm::vec3& from, const glm::vec3& to, float rise, float seconds = 0.0f)
      : start(from),
        control((from + to) * 0.5f + glm::vec3(0.0f, rise, 0.0f)),
        end(to),
        height(rise),
        duration(seconds) {}

  // The rotation and the scale the piece takes on the way.
  ArcFlight& Turning(const glm::quat& from, const glm::quat& to) {
    turns = true;
    startRot = from;
    endRot = to;
    return *this;
  }
  ArcFlight& Scaling(const glm::vec3& from, const glm::vec3& to) {
    scales = true;
    startScale = from;
    endScale = to;
    return *this;
  }
  // Moves the end (and so the arc) while the piece flies.
  void MoveEnd(const glm::vec3& to) {
    end = to;
    control = (start + to) * 0.5f + glm::vec3(0.0f, height, 0.0f);
  }

  // flying: Step is Place(piece, Advance(dt))
  float Advance(float dt) {  // the share of the way reached, 0..1
    elapsed += dt;
    return duration > 0.0f ? glm::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
  }
  void Place(Transform& piece, float k) const {
    if (local) {
      piece.SetLocalPosition(At(k));
      if (turns) piece.SetLocalRotation(Nlerp(startRot, endRot, k));
    } else {
      piece.SetPosition(At(k));
      if (turns) piece.SetRotation(Nlerp(startRot, endRot, k));
    }
    if (scales) piece.SetLocalScale(k >= 1.0f ? endScale : glm::mix(startScale, endScale, k));
  }
  void Step(Transform& piece, float dt) { Place(piece, Advance(dt)); }
  bool Landed() const { return elapsed >= duration; }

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
