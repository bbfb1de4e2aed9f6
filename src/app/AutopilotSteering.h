#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace hw {

class AutopilotRoute;
class Physics;

// The truck as the steering sees it: ground-plane points (world x, z).
struct SteeringTruck {
  glm::vec2 position{0.0f};
  glm::vec2 heading{0.0f, 1.0f};
  bool holding = false;  // held on purpose (a cut): standing still is no sign of trouble
  bool blocked = false;  // an obstacle stops it
};

// Steers the truck to a ground point, one frame at a time, as a player does with the joystick:
// the answer is the direction to drag in (zero: lift the finger). It follows a way found on the
// route grid, straight when the straight line is clear, and searches again when the goal
// moves, every kReplanEvery seconds and after trouble.
//
// Trouble. A truck that barely moves for kStuckSeconds (while not held on purpose), or that
// gets no nearer its goal for kCircleSeconds (circling a point inside its turn), backs off: it
// drives away from the goal for kBackOffSeconds, turning to the left and the right by turns,
// then heads for the goal again. A truck an obstacle stops turns on the spot towards the
// free direction nearest the goal's, found with the obstacle manager's own look-ahead ray.
//
// A point inside the circle the truck turns on is left behind first: the truck drives straight
// on until the point lies well outside that circle, then turns onto it.
//
// A drag never points more than kMaxDragTurn degrees off the heading: the truck's heading
// blends towards the drag, so a drag straight behind would only slow it, never turn it.
//
// The drag is the direction of the game's drag convention: screen right is world +x and
// screen up is world +z, so the screen direction is the ground direction's (x, z).
class AutopilotSteering {
 public:
  static constexpr float kReplanEvery = 2.0f;     // seconds
  static constexpr float kWaypointReach = 1.5f;   // units: a corner counts as passed
  static constexpr float kStuckSeconds = 2.0f;    // barely moving for this long: stuck
  static constexpr float kStuckDistance = 1.0f;   // units: less than this is barely moving
  static constexpr float kCircleSeconds = 4.0f;   // no nearer the goal for this long: circling
  static constexpr float kCircleGain = 0.75f;     // units nearer that count as progress
  static constexpr float kBackOffSeconds = 0.8f;  // driving away after trouble
  static constexpr float kObstacleRay = 20.0f;    // the obstacle manager's look-ahead
  static constexpr float kMaxDragTurn = 100.0f;   // degrees between heading and drag, at most
  static constexpr float kTurnRadius = 1.7f;      // units: the tightest circle the truck drives
  static constexpr float kTurnSlack = 1.0f;       // units inside that circle still passed near
  static constexpr float kTurnClear = 1.0f;       // units outside it before turning onto it

  // A new goal from the next Steer on: the way and the progress are forgotten.
  void Reset();

  // The drag direction for this frame towards `goal`. `route` may be empty (drive straight);
  // `physics` may be null (no look-ahead for obstacles). `paintRoute` is called before every
  // search, so the caller can paint the costs of the moment.
  template <class Paint>
  glm::vec2 Steer(double time, const SteeringTruck& truck, glm::vec2 goal, AutopilotRoute* route,
                  Physics* physics, uint32_t obstacleMask, Paint&& paintRoute) {
    if (route && NeedsSearch(time, goal)) paintRoute(*route);
    return SteerTowards(time, truck, goal, route, physics, obstacleMask);
  }

  // what it is doing, for progress lines
  int Troubles() const { return troubles_; }  // back-offs and obstacle turns so far

 private:
  bool NeedsSearch(double time, glm::vec2 goal) const;
  glm::vec2 SteerTowards(double time, const SteeringTruck& truck, glm::vec2 goal,
                         AutopilotRoute* route, Physics* physics, uint32_t obstacleMask);
  glm::vec2 FreeDirection(const SteeringTruck& truck, glm::vec2 wanted, Physics& physics,
                          uint32_t mask) const;
  // `wanted` turned towards the heading so that it makes at most kMaxDragTurn with it: the
  // truck blends its heading towards the drag, which turns it fastest short of straight behind.
  glm::vec2 Steerable(glm::vec2 heading, glm::vec2 wanted);
  void StartBackOff(double time, const SteeringTruck& truck, glm::vec2 goal);

  std::vector<glm::vec2> way_;
  size_t next_ = 0;
  bool hasGoal_ = false;
  glm::vec2 goal_{0.0f};
  double searchedAt_ = -1e9;
  bool replanDue_ = true;
  // progress
  double sampleAt_ = 0.0;  // when `samplePos_` was taken
  glm::vec2 samplePos_{0.0f};
  double nearestAt_ = 0.0;  // when the truck was last this near the goal
  float nearest_ = 0.0f;
  // recovery
  double backOffUntil_ = -1.0;
  glm::vec2 backOff_{0.0f};
  int side_ = 1;
  int troubles_ = 0;
  bool wasBlocked_ = false;
  bool makingRoom_ = false;
  const char* activity_ = "idle";
};

}  // namespace hw
