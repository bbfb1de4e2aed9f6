#include "app/AutopilotSteering.h"

#include <cmath>

#include "app/AutopilotRoute.h"
#include "platform/physics/Physics.h"

namespace hw {

namespace {
constexpr float kGoalMoved = 0.5f;  // units: a goal that moves more is a new one

glm::vec2 Turned(glm::vec2 v, float degrees) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  // a positive turn about +y takes +z towards +x (world convention), here (x, z) pairs
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

glm::vec2 Unit(glm::vec2 v, glm::vec2 fallback) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : fallback;
}

// The signed angle from `from` to `to` (unit vectors), degrees, positive towards +x from +z.
float AngleTo(glm::vec2 from, glm::vec2 to) {
  return glm::degrees(std::atan2(from.y * to.x - from.x * to.y, glm::dot(from, to)));
}
}  // namespace

glm::vec2 AutopilotSteering::Steerable(glm::vec2 heading, glm::vec2 wanted) {
  const float angle = AngleTo(heading, wanted);
  if (std::abs(angle) <= kMaxDragTurn) return wanted;
  // straight behind: the heading's blend towards the drag would only shorten, never turn it
  const float side = std::abs(angle) > 179.0f ? static_cast<float>(side_) : (angle > 0 ? 1 : -1);
  return Turned(heading, kMaxDragTurn * side);
}

void AutopilotSteering::Reset() {
  way_.clear();
  next_ = 0;
  hasGoal_ = false;
  replanDue_ = true;
  backOffUntil_ = -1.0;
  makingRoom_ = false;
  activity_ = "idle";
}

bool AutopilotSteering::NeedsSearch(double time, glm::vec2 goal) const {
  if (!hasGoal_ || replanDue_ || glm::length(goal - goal_) > kGoalMoved) return true;
  return time - searchedAt_ >= kReplanEvery;
}

glm::vec2 AutopilotSteering::FreeDirection(const SteeringTruck& truck, glm::vec2 wanted,
                                           Physics& physics, uint32_t mask) const {
  static constexpr float kTurns[] = {0, 30, -30, 60, -60, 90, -90, 120, -120, 150, -150, 180};
  const glm::vec3 origin(truck.position.x, 0.5f, truck.position.y);
  RaycastHit hit;
  for (float turn : kTurns) {
    const glm::vec2 d = Turned(wanted, turn);
    if (!physics.Raycast(origin, glm::vec3(d.x, 0.0f, d.y), kObstacleRay, mask, hit, false))
      return d;
  }
  return Turned(truck.heading, 90.0f * static_cast<float>(side_));
}

void AutopilotSteering::StartBackOff(double time, const SteeringTruck& truck, glm::vec2 goal) {
  ++troubles_;
  side_ = -side_;
  const glm::vec2 away = Unit(truck.position - goal, -truck.heading);
  backOff_ = Turned(away, 45.0f * static_cast<float>(side_));
  backOffUntil_ = time + kBackOffSeconds;
  replanDue_ = true;
}

glm::vec2 AutopilotSteering::SteerTowards(double time, const SteeringTruck& truck, glm::vec2 goal,
                                          AutopilotRoute* route, Physics* physics,
                                          uint32_t obstacleMask) {
  const bool newGoal = !hasGoal_ || glm::length(goal - goal_) > kGoalMoved;
  if (newGoal) {
    hasGoal_ = true;
    goal_ = goal;
    sampleAt_ = nearestAt_ = time;
    samplePos_ = truck.position;
    nearest_ = glm::length(goal - truck.position);
    backOffUntil_ = -1.0;
  }
  goal_ = goal;  // small moves follow the goal without a new start

  // the way
  if (route && NeedsSearch(time, goal)) {
    if (route->SegmentClear(truck.position, goal)) {
      way_.clear();
      way_.push_back(goal);
    } else {
      route->Find(truck.position, goal, way_);
    }
    next_ = 0;
    searchedAt_ = time;
    replanDue_ = false;
  } else if (!route) {
    way_.clear();
    way_.push_back(goal);
    next_ = 0;
  }
  if (!way_.empty()) way_.back() = goal;
  while (next_ + 1 < way_.size() && glm::length(way_[next_] - truck.position) < kWaypointReach)
    ++next_;
  const glm::vec2 waypoint = way_.empty() ? goal : way_[next_];
  const glm::vec2 wanted = Unit(waypoint - truck.position, truck.heading);

  // an obstacle stops the truck: turn on the spot towards a free direction
  if (truck.blocked) {
    if (!wasBlocked_) ++troubles_;
    wasBlocked_ = true;
    activity_ = "turning away from an obstacle";
    sampleAt_ = nearestAt_ = time;  // turning in place is not being stuck
    samplePos_ = truck.position;
    replanDue_ = true;
    return physics ? FreeDirection(truck, wanted, *physics, obstacleMask)
                   : Turned(truck.heading, 90.0f * static_cast<float>(side_));
  }
  wasBlocked_ = false;

  // backing off after trouble
  if (time < backOffUntil_) {
    activity_ = "backing off";
    return Steerable(truck.heading, backOff_);
  }
  if (backOffUntil_ >= 0.0) {  // backed off: progress counts from here
    backOffUntil_ = -1.0;
    sampleAt_ = nearestAt_ = time;
    samplePos_ = truck.position;
    nearest_ = glm::length(goal - truck.position);
  }

  // progress: moving at all, and getting nearer
  const float distance = glm::length(goal - truck.position);
  if (truck.holding) {
    sampleAt_ = nearestAt_ = time;
    samplePos_ = truck.position;
    nearest_ = distance;
  } else {
    if (glm::length(truck.position - samplePos_) >= kStuckDistance) {
      sampleAt_ = time;
      samplePos_ = truck.position;
    } else if (time - sampleAt_ >= kStuckSeconds) {
      sampleAt_ = nearestAt_ = time;
      nearest_ = distance;
      StartBackOff(time, truck, goal);
      activity_ = "backing off";
      return Steerable(truck.heading, backOff_);
    }
    if (distance <= nearest_ - kCircleGain) {
      nearest_ = distance;
      nearestAt_ = time;
    } else if (time - nearestAt_ >= kCircleSeconds) {
      nearestAt_ = time;
      nearest_ = distance;
      StartBackOff(time, truck, goal);
      activity_ = "backing off";
      return Steerable(truck.heading, backOff_);
    }
  }
  // a point inside the circle the truck turns on cannot be reached by turning: straight on
  // first, until it lies outside
  const glm::vec2 right(truck.heading.y, -truck.heading.x);
  const float side = glm::dot(waypoint - truck.position, right) >= 0.0f ? 1.0f : -1.0f;
  const glm::vec2 centre = truck.position + right * (side * kTurnRadius);
  const float fromCentre = glm::length(waypoint - centre);
  if (fromCentre < kTurnRadius - kTurnSlack) makingRoom_ = true;
  if (fromCentre > kTurnRadius + kTurnClear) makingRoom_ = false;
  if (makingRoom_) {
    activity_ = "making room to turn";
    return truck.heading;
  }
  activity_ = "driving";
  return Steerable(truck.heading, wanted);
}

}  // namespace hw
