#include <gtest/gtest.h>

#include <string>

#include "support/TruckFixture.h"
#include "truck/Movement.h"

namespace hw {
namespace {

using test::DrivingRig;
using test::TruckWorld;

// A driving truck in a level whose land is x, z in -10..10 less a pond at x 5..20, z -20..-2,
// or in a level with no PlayArea at all.
struct EdgeWorld {
  DrivingRig rig;
  PlayArea* area = nullptr;
  TruckWorld w;
  explicit EdgeWorld(bool withArea)
      : w({2, 6, 0}, [this, withArea](CarriageData& truck) {
          rig.Build(truck, truck.gameObject().GetScene().GetGame());
          if (!withArea) return;
          area = truck.gameObject().GetScene().CreateObject("PlayArea").AddComponent<PlayArea>();
          area->min = {-10.0f, -10.0f};
          area->max = {10.0f, 10.0f};
          area->cutouts.push_back({{5.0f, -20.0f}, {20.0f, -2.0f}});
        }) {
    GameStartEvent::Invoke();
  }
  // The body's ground position after `seconds` of dragging towards `drag` from `start`, the
  // truck facing +z.
  glm::vec2 Drive(glm::vec3 start, glm::vec3 drag, float seconds) {
    w.truck->transform().SetPosition(start);
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      w.game.Frame(0.02f);
      rig.movement->Move(drag, 1.0f);
    }
    const glm::vec3 p = rig.body->transform().Position();
    return {p.x, p.z};
  }
};

struct EdgeCase {
  const char* name;
  bool withArea;
  glm::vec3 start, drag;
  float seconds;
  glm::vec2 lo, hi;  // where the body ends, x and z
};

const EdgeCase kEdgeCases[] = {
    // straight at the north edge: it stops on it, no sideways drift
    {"StraightOutStopsAtTheEdge",
     true,
     {0, 0, 5},
     {0, 0, 1},
     2.0f,
     {-1e-3f, 10 - 1e-3f},
     {1e-3f, 10}},
    // at 45 degrees: the outward part stops, the part along the edge keeps going
    {"AtAnAngleSlidesAlong", true, {0, 0, 8}, {1, 0, 1}, 0.8f, {4.0f, 10 - 1e-3f}, {8.0f, 10}},
    // sliding on into the corner: it ends in the corner
    {"SlidingIntoACornerStopsThere",
     true,
     {0, 0, 8},
     {1, 0, 1},
     3.0f,
     {10 - 1e-3f, 10 - 1e-3f},
     {10, 10}},
    // inside: the full 10 units a second
    {"InsideMovesFreely", true, {0, 0, -5}, {0, 0, 1}, 0.5f, {-1e-3f, -1e-3f}, {1e-3f, 1e-3f}},
    // at the pond from the west: it stops at its shore
    {"AtAPondStopsAtItsShore", true, {0, 0, -6}, {1, 0, 0}, 3.0f, {5 - 1e-3f, -6.0f}, {5, -2.0f}},
    // beside the pond, just north of it: it passes and stops at the east edge
    {"BesideAPondPassesIt", true, {0, 0, -1}, {1, 0, 0}, 3.0f, {10 - 1e-3f, -2.0f}, {10, 2.0f}},
    // outside the land (as placed): it is not pulled in, but it can come back
    {"OutsideDoesNotGoFurtherOut",
     true,
     {0, 0, 12},
     {0, 0, 1},
     1.0f,
     {-1e-3f, 12 - 1e-3f},
     {1e-3f, 12 + 1e-3f}},
    // (a U-turn swinging west, clear of the pond)
    {"OutsideComesBackIn",
     true,
     {0, 0, 12},
     {-0.1f, 0, -1},
     3.0f,
     {-10.0f, -10 - 1e-3f},
     {0.0f, -9.0f}},
    // no PlayArea: nothing holds it
    {"WithoutAnAreaNothingHolds",
     false,
     {0, 0, 5},
     {0, 0, 1},
     2.0f,
     {-1e-3f, 25 - 1e-3f},
     {1e-3f, 25 + 1e-3f}},
};

TEST(PlayArea, TheTruckStaysOnTheLandAndSlidesAlongItsEdge) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.name);
    EdgeWorld world(c.withArea);
    const glm::vec2 end = world.Drive(c.start, c.drag, c.seconds);
    EXPECT_GE(end.x, c.lo.x);
    EXPECT_LE(end.x, c.hi.x);
    EXPECT_GE(end.y, c.lo.y);
    EXPECT_LE(end.y, c.hi.y);
  }
}

TEST(PlayArea, TheTrailersFollowTheTruckAlongTheEdge) {
  EdgeWorld world(true);
  world.Drive({0, 0, 8}, {1, 0, 1}, 0.8f);
  const glm::vec3 body = world.rig.body->transform().Position();
  const glm::vec3 trailer = world.w.trailerObjects[0]->transform().Position();
  EXPECT_LT(trailer.z, body.z) << "behind the truck, inside";
  EXPECT_GT(world.rig.movement->trailer1_Direction.x, 0.1f) << "swinging after it";
}

}  // namespace
}  // namespace hw
