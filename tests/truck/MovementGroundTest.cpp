#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "support/TruckFixture.h"
#include "truck/Movement.h"

namespace hw {
namespace {

constexpr int kGroundLayer = 3;

// A ground box on the ground layer whose top is at `top`, centred at (x, z).
void AddGround(Scene& s, const std::string& name, float x, float z, float top, float width) {
  GameObject& ground = s.CreateObject(name);
  ground.SetLayer(kGroundLayer);
  ground.transform().SetPosition({x, top - 0.5f, z});
  ground.AddComponent<BoxCollider>()->SetSize({width, 1.0f, width});
}

TEST(HeightManager, TheObjectEasesOntoTheGroundBelowItsBox) {
  Game game;
  Scene& s = game.NewScene("ground");
  AddGround(s, "Ground", 0, 0, 1.0f, 40);
  GameObject& o = s.CreateObject("Rider");
  o.transform().SetPosition({2, 5, 3});
  auto* keeper = o.AddComponent<HeightManager>();
  keeper->offsetPosY = 0.5f;
  keeper->bounds.size = {1, 0.2f, 1};
  keeper->groundLayers = 1 << kGroundLayer;
  game.Frame(0.02f);  // 10 x 0.02 = 0.2 of the way to 1.5
  EXPECT_NEAR(o.transform().Position().y, 5.0f + (1.5f - 5.0f) * 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(o.transform().Position().x, 2.0f);
  keeper->groundLayers = 1 << (kGroundLayer + 1);  // nothing on that layer: the height stays
  const float y = o.transform().Position().y;
  game.Frame(0.02f);
  EXPECT_FLOAT_EQ(o.transform().Position().y, y);
}

TEST(HeightManager1, TwoProbesTiltTheObjectToTheSlopeAndCoincidingProbesDoNot) {
  for (bool coinciding : {false, true}) {
    Game game;
    Scene& s = game.NewScene("slope");
    AddGround(s, "High", 0, 1, 1.0f, 2);  // under the front probe
    AddGround(s, "Low", 0, -1, 0.0f, 2);  // under the back probe
    GameObject& o = s.CreateObject("Rider");
    o.transform().SetPosition({0, 3, 0});
    GameObject& front = s.CreateObject("Front", &o.transform());
    front.transform().SetLocalPosition({0, 0, 1});
    GameObject& back = s.CreateObject("Back", &o.transform());
    back.transform().SetLocalPosition({0, 0, coinciding ? 1.0f : -1.0f});
    auto* keeper = o.AddComponent<HeightManager1>();
    keeper->groundLayers = 1 << kGroundLayer;
    keeper->pos1 = &front;
    keeper->pos2 = &back;
    game.Frame(0.05f);
    const glm::vec3 f = o.transform().Forward();
    const char* what = coinciding ? "coinciding" : "apart";
    if (coinciding) {
      EXPECT_NEAR(f.y, 0.0f, 1e-6f) << what;
      EXPECT_NEAR(o.transform().Position().y, 3.0f + (1.0f - 3.0f) * 0.5f, 1e-4f) << what;
    } else {
      // the slope rises 1 over 2: facing (0, 1/sqrt(5), 1)
      EXPECT_NEAR(f.y, glm::normalize(glm::vec3(0, 1 / std::sqrt(5.0f), 1)).y, 1e-4f) << what;
      EXPECT_NEAR(o.transform().Position().y, 3.0f + (0.5f - 3.0f) * 0.5f, 1e-4f) << what;
    }
  }
}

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

// A building made solid (GroundSolid on its box, turned a quarter and scaled): the truck
// driving at it stops at the footprint's edge, one driving past it is not held, a truck that
// starts inside can drive out, and once the building's object is switched off nothing holds.
TEST(PlayArea, AGroundSolidStopsTheTruckAtItsFootprintsEdge) {
  struct Case {
    const char* name;
    glm::vec3 start, drag;
    float seconds;
    glm::vec2 lo, hi;  // where the body ends, x and z
  };
  // the box is 2 x 4 (x, z) at scale 2, turned 90 degrees: a footprint of x -4..4, z 1..5
  const Case cases[] = {
      {"StraightAtItStopsAtItsEdge", {0, 0, -8}, {0, 0, 1}, 2.0f, {-1e-3f, 1 - 1e-3f}, {1e-3f, 1}},
      {"PastItIsNotHeld", {6, 0, -8}, {0, 0, 1}, 1.5f, {6 - 1e-3f, 6.5f}, {6 + 1e-3f, 7.5f}},
      {"FromInsideDrivesOut", {0, 0, 3}, {1, 0, 0}, 1.0f, {4.0f, 0.0f}, {12.0f, 10.0f}},
      {"SwitchedOffHoldsNothing", {0, 0, -8}, {0, 0, 1}, 2.0f, {-1e-3f, 11.5f}, {1e-3f, 12.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EdgeWorld world(true);
    world.area->min = {-20.0f, -20.0f};
    world.area->max = {20.0f, 20.0f};
    world.area->cutouts.clear();
    GameObject& zone = world.w.scene->CreateObject("Zone");
    zone.transform().SetPosition({0, 0, 3});
    zone.transform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    zone.transform().SetLocalScale({2, 1, 2});
    zone.AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    GroundSolid* solid = zone.AddComponent<GroundSolid>();
    world.w.game.Frame(0.02f);
    ASSERT_TRUE(solid->Solid());
    EXPECT_NEAR(solid->Rect().min.x, -4.0f, 1e-4f);
    EXPECT_NEAR(solid->Rect().max.y, 5.0f, 1e-4f);
    if (std::string(c.name) == "SwitchedOffHoldsNothing") {
      zone.SetActive(false);
      EXPECT_TRUE(world.area->Solids().empty());
    }
    const glm::vec2 end = world.Drive(c.start, c.drag, c.seconds);
    EXPECT_GE(end.x, c.lo.x);
    EXPECT_LE(end.x, c.hi.x);
    EXPECT_GE(end.y, c.lo.y);
    EXPECT_LE(end.y, c.hi.y);
  }
}

// A truck in open land turning round the corner of a solid building: it drives north past the
// building's north-west corner, then the drag turns it east along the building's north side, so
// the trailer it pulls would cut the corner across the roof. Its bed (2.4 x 3.1 behind its hitch,
// the shipped trailer's) swings along the edge instead: no point of it is ever inside, it stays
// on its hitch and within its limits, and without the building it does cut across that ground.
TEST(PlayArea, ATrailerSwingsAlongASolidsEdgeAndNeverCrossesIt) {
  const GroundRect building{{1.5f, -12.0f}, {12.0f, 1.0f}};
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "solid" : "open ground");
    DrivingRig rig;
    PlayArea* area = nullptr;
    TruckWorld w({2, 6, 0}, [&](CarriageData& truck) {
      Scene& s = truck.gameObject().GetScene();
      rig.Build(truck, s.GetGame());
      area = s.CreateObject("PlayArea").AddComponent<PlayArea>();
      area->min = {-40.0f, -40.0f};
      area->max = {40.0f, 40.0f};
      for (int i = 0; i < 2; ++i) {
        GameObject& bed = s.CreateObject("Bed", &truck.trailers[i].truckTransform->transform());
        bed.transform().SetLocalPosition({0.0f, 0.0f, -1.9f});
        bed.AddComponent<BoxCollider>()->SetSize({2.4f, 1.4f, 3.1f});
      }
    });
    if (solid) area->AddSolid(building);
    GameStartEvent::Invoke();
    GameObject* trailer = w.trailerObjects[0];
    w.truck->transform().SetPosition({0.0f, 0.0f, -6.0f});
    bool crossed = false;
    for (int frame = 0; frame < 150; ++frame) {
      w.game.Frame(0.02f);
      rig.movement->Move(frame < 25 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), 1.0f);
      const Transform& t = trailer->transform();
      const glm::vec3 f = GroundMath::OnGround(t.Forward(), {0, 0, 1});
      const glm::vec3 r(f.z, 0.0f, -f.x);
      const glm::vec3 hitch =
          glm::vec3(rig.body->transform().LocalToWorld() * glm::vec4(0, 0, -4, 1));
      ASSERT_NEAR(glm::length(t.Position() - hitch), 0.0f, 1e-3f) << "frame " << frame;
      const glm::vec3 heading = GroundMath::OnGround(rig.body->transform().Forward(), f);
      EXPECT_LE(std::abs(SignedAngleAboutUp(heading, f)), 70.01f) << "frame " << frame;
      for (float across = -1.2f; across <= 1.2f + 1e-4f; across += 0.4f)
        for (float along = -0.35f; along >= -3.45f - 1e-4f; along -= 0.31f) {
          const glm::vec3 p = t.Position() + r * across + f * along;
          const bool inside = p.x > building.min.x + 1e-3f && p.x < building.max.x - 1e-3f &&
                              p.z > building.min.y + 1e-3f && p.z < building.max.y - 1e-3f;
          if (inside) crossed = true;
          if (solid) {
            EXPECT_FALSE(inside) << "frame " << frame << " at " << across << ", " << along;
          }
        }
    }
    const glm::vec3 body = rig.body->transform().Position();
    EXPECT_GT(body.x, 12.0f) << "the truck went on east past the building";
    if (!solid) {
      EXPECT_TRUE(crossed) << "the turn does take the trailer across that ground";
    }
  }
}

}  // namespace
}  // namespace hw
