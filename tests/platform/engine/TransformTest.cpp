/*
 * Checks that the world placement a Transform keeps between reads, its version counters and its
 * moved notices stay in line with the local placements they derive from. The fixture builds a
 * three-level chain with one object beside it, and the tests change it through the setters, then
 * compare what the Transform answers with a computation that walks the parents afresh. Reading
 * matters as much as moving here: a read or a drain is what lets the next move count again, so the
 * order of looks and moves within a test is part of what it checks. The tables run on one fixture
 * without a reset, so each row starts from the hierarchy the row before it left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/engine/EngineInternals.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

bool Near(const glm::mat4& a, const glm::mat4& b, float eps = 1e-4f) {
  for (int c = 0; c < 4; ++c)
    if (!glm::all(glm::epsilonEqual(a[c], b[c], eps))) return false;
  return true;
}
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}
bool Near(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so the
  // default eps of 1e-4 lets through a difference of about 1.6 degrees.
  return std::abs(glm::dot(a, b)) > 1.0f - eps;  // q and -q are the same rotation
}

// World placement from the local ones, up the chain, with nothing kept between reads.
glm::mat4 FreshLocalToWorld(const Transform& t) {
  // A point is scaled first, then rotated, then translated. The parent's matrix goes on the left
  // below, so its placement applies to the result.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                          glm::mat4_cast(t.LocalRotation()) *
                          glm::scale(glm::mat4(1.0f), t.LocalScale());
  return t.Parent() ? FreshLocalToWorld(*t.Parent()) * local : local;
}
glm::quat FreshRotation(const Transform& t) {
  return t.Parent() ? FreshRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
// Scales multiply component by component and ignore the rotations between levels: a hand scaled
// (0.5, 1, 2) under a root scaled (2, 3, 4) gives (1, 3, 8). LossyScale is held to this rule, not
// to a decomposition of the matrix.
glm::vec3 FreshScale(const Transform& t) {
  return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}

// Root / Arm / Hand, and Other beside them; every read is compared with a fresh computation.
struct Placement : ::testing::Test {
  // Members initialise in this order, and each reference uses the ones above it: the scene needs
  // the game, arm needs root as its parent, hand needs arm.
  Game game;
  Scene& scene = game.NewScene("s");
  Transform& root = scene.CreateObject("Root").transform();
  Transform& arm = scene.CreateObject("Arm", &root).transform();
  Transform& hand = scene.CreateObject("Hand", &arm).transform();
  Transform& other = scene.CreateObject("Other").transform();

  // Arm ends up at (1, 2, 7) in the world. Its turn and the hand's uneven scale make a swapped
  // multiplication order show up in the matrices.
  void SetUp() override {
    root.SetLocalPosition({1, 2, 3});
    arm.SetLocalPosition({0, 0, 4});
    arm.SetLocalEulerAngles({0, 30, 0});
    hand.SetLocalPosition({2, 0, 0});
    hand.SetLocalScale({0.5f, 1, 2});
    other.SetLocalPosition({-3, 0, 0});
  }
  std::vector<uint32_t> Versions() const {
    return {root.Version(), arm.Version(), hand.Version(), other.Version()};
  }
  // Draining empties the queue, so a call whose result is thrown away serves to forget the notices
  // collected so far.
  std::vector<Transform*> Moved() {
    std::vector<Transform*> moved;
    detail::EngineAccess::DrainMovedTransforms(game, [&](Transform& t) { moved.push_back(&t); });
    return moved;
  }
};

TEST_F(Placement, KeptWorldPlacementFollowsEveryKindOfMove) {
  struct Case {
    const char* name;
    std::function<void(Placement&)> move;
    bool armKeepsItsWorldPosition = false;
  };
  // The order of the rows matters. The last one puts Other under Hand, which makes no cycle only
  // because the row before took Hand out from under Arm, itself a child of Other by then.
  const Case cases[] = {
      {"root local position",
       [](Placement& p) {
         p.root.SetLocalPosition({5, 0, -1});
       }},
      {"root local rotation",
       [](Placement& p) { p.root.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0))); }},
      {"root local scale",
       [](Placement& p) {
         p.root.SetLocalScale({2, 3, 4});
       }},
      {"arm world position",
       [](Placement& p) {
         p.arm.SetPosition({7, 1, 1});
       }},
      {"arm world rotation",
       [](Placement& p) {
         p.arm.SetEulerAngles({10, 20, 30});
       }},
      {"hand turned in world space",
       [](Placement& p) {
         p.hand.Rotate({1, 0, 0}, 45.0f, Space::World);
       }},
      {"arm translated along itself",
       [](Placement& p) {
         p.arm.Translate({0, 0, 2}, Space::Self);
       }},
      {"hand looks at a point",
       [](Placement& p) {
         p.hand.LookAt({0, 10, 0});
       }},
      {"arm moves under other, keeping its world",
       [](Placement& p) { p.arm.SetParent(&p.other, true); }, true},
      {"arm moves under other, keeping its local",
       [](Placement& p) { p.arm.SetParent(&p.other, false); }},
      {"hand to the roots", [](Placement& p) { p.hand.SetParent(nullptr, true); }},
      {"other under the hand", [](Placement& p) { p.other.SetParent(&p.hand, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // read everything first, so that the kept values are fresh before the move
    for (Transform* t : {&root, &arm, &hand, &other}) (void)t->WorldToLocal();
    const glm::vec3 armWorld = arm.Position();
    c.move(*this);
    for (Transform* t : {&root, &arm, &hand, &other}) {
      SCOPED_TRACE(t->gameObject().Name());
      const glm::mat4 fresh = FreshLocalToWorld(*t);
      EXPECT_TRUE(Near(t->LocalToWorld(), fresh));
      // Inverting magnifies float rounding, so the inverse gets ten times the tolerance of the
      // other checks.
      EXPECT_TRUE(Near(t->WorldToLocal(), glm::inverse(fresh), 1e-3f));
      EXPECT_TRUE(Near(t->Rotation(), FreshRotation(*t)));
      EXPECT_TRUE(Near(t->LossyScale(), FreshScale(*t)));
      EXPECT_TRUE(Near(t->Position(), glm::vec3(fresh[3])));
    }
    if (c.armKeepsItsWorldPosition) {
      EXPECT_TRUE(Near(arm.Position(), armWorld));
    }
  }
}

// Only Arm is written. Hand must grow because its world placement depends on Arm, while Root above
// and Other beside must keep their exact numbers.
TEST_F(Placement, AMoveGrowsTheVersionOfTheTransformAndEverythingBelowIt) {
  const std::vector<uint32_t> before = Versions();
  arm.SetLocalPosition({0, 1, 4});
  const std::vector<uint32_t> after = Versions();
  EXPECT_EQ(after[0], before[0]) << "root";
  EXPECT_GT(after[1], before[1]) << "arm";
  EXPECT_GT(after[2], before[2]) << "hand";
  EXPECT_EQ(after[3], before[3]) << "other";
}

// Moves between two looks at a transform may count as one; a move after a look always counts.
TEST_F(Placement, AMoveAfterALookIsSeenAgain) {
  float x = 0.0f;
  // Each call moves the root one unit further along x. The step is needed because writing the same
  // position again does not count as a move.
  auto moveRoot = [&] { root.SetLocalPosition({x += 1.0f, 2, 3}); };

  moveRoot();
  const uint32_t version = hand.Version();
  moveRoot();
  EXPECT_GT(hand.Version(), version) << "after reading the version";

  moveRoot();
  const glm::vec3 position = hand.Position();
  moveRoot();
  EXPECT_NE(hand.Position(), position) << "after reading the world placement";
  EXPECT_TRUE(Near(hand.LocalToWorld(), FreshLocalToWorld(hand)));

  moveRoot();
  (void)hand.WorldToLocal();
  moveRoot();
  // The hand's own position must map to its local origin. An inverse kept from before the last
  // move would leave the result off by the one unit the root travelled, turned and scaled.
  EXPECT_TRUE(Near(hand.InverseTransformPoint(hand.Position()), glm::vec3(0.0f)))
      << "after reading the inverse";

  hand.AddWatcher();
  (void)Moved();
  // The second pass proves that a drain arms the notice again. Within a pass two ancestors move,
  // yet the hand may appear only once.
  for (int i = 0; i < 2; ++i) {
    moveRoot();
    arm.SetLocalScale({1.0f + x, 1, 1});  // the same look sees both moves
    std::vector<Transform*> moved = Moved();
    EXPECT_EQ(moved, std::vector<Transform*>{&hand}) << "after draining the notices, " << i;
  }

  moveRoot();  // a new object under a moved one
  // The hand has a move behind it that nobody has read yet when its child is made. The child must
  // still notice the next move of the root.
  Transform& late = scene.CreateObject("Late", &hand).transform();
  const uint32_t lateVersion = late.Version();
  moveRoot();
  EXPECT_GT(late.Version(), lateVersion) << "an object made under a moved one";
  EXPECT_TRUE(Near(late.LocalToWorld(), FreshLocalToWorld(late)));
}

TEST_F(Placement, TheSameValueAgainIsNoMove) {
  for (Transform* t : {&root, &arm, &hand, &other}) t->AddWatcher();
  (void)Moved();
  const std::vector<uint32_t> before = Versions();
  root.SetLocalPosition(root.LocalPosition());
  arm.SetLocalRotation(arm.LocalRotation());
  hand.SetLocalScale(hand.LocalScale());
  // Other is a root, so its world position is its local one and no rounding through a parent can
  // turn this write into a real move.
  other.SetPosition(other.Position());
  EXPECT_EQ(Versions(), before);
  EXPECT_TRUE(Moved().empty());
}

TEST_F(Placement, WatchedTransformsAreNoticedOnceUntilTheQueueIsDrained) {
  hand.AddWatcher();
  other.AddWatcher();
  (void)Moved();
  struct Case {
    const char* name;
    std::function<void(Placement&)> move;
    std::vector<const char*> noticed;
  };
  // Names are expected in the order their first notice came, such as Other before Hand in the
  // second row. The third row keeps the world placement and still owes a notice, and it puts Other
  // under Arm, so the root's move in the next row reaches both.
  const Case cases[] = {
      {"an ancestor moves twice",
       [](Placement& p) {
         p.root.SetLocalPosition({9, 9, 9});
         p.arm.SetLocalScale({2, 2, 2});
       },
       {"Hand"}},
      {"the watched one and one beside it",
       [](Placement& p) {
         p.other.Translate({1, 0, 0});
         p.hand.SetLocalEulerAngles({0, 90, 0});
       },
       {"Other", "Hand"}},
      {"a new parent", [](Placement& p) { p.other.SetParent(&p.arm, true); }, {"Other"}},
      {"a move of an unwatched one",
       [](Placement& p) {
         p.root.SetLocalScale({2, 2, 2});
       },
       {"Hand", "Other"}},  // both are below root now
      {"nothing moved", [](Placement&) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.move(*this);
    std::vector<std::string> names;
    for (Transform* t : Moved()) names.push_back(t->gameObject().Name());
    EXPECT_EQ(names, std::vector<std::string>(c.noticed.begin(), c.noticed.end()));
  }
  hand.RemoveWatcher();
  arm.SetLocalPosition({0, 0, 0});
  std::vector<std::string> names;
  for (Transform* t : Moved()) names.push_back(t->gameObject().Name());
  EXPECT_EQ(names, std::vector<std::string>{"Other"}) << "the hand no longer watched";
}

TEST_F(Placement, TheChildListVersionGrowsWhenChildrenComeAndGo) {
  struct Case {
    const char* name;
    std::function<void(Placement&)> change;
    bool rootGrows, armGrows;
  };
  // The counter covers the direct list only: Other joining Arm leaves Root's number alone although
  // Arm is Root's child. The destroying row comes last because the reference to Other is dead
  // afterwards.
  const Case cases[] = {
      {"a child leaves", [](Placement& p) { p.hand.SetParent(&p.root); }, true, true},
      {"a child comes", [](Placement& p) { p.other.SetParent(&p.arm); }, false, true},
      {"a move within",
       [](Placement& p) {
         p.other.SetLocalPosition({1, 1, 1});
       },
       false, false},
      {"a child is destroyed", [](Placement& p) { p.scene.DestroyImmediate(p.other.gameObject()); },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t rootBefore = root.ChildListVersion(), armBefore = arm.ChildListVersion();
    c.change(*this);
    EXPECT_EQ(root.ChildListVersion() != rootBefore, c.rootGrows);
    EXPECT_EQ(arm.ChildListVersion() != armBefore, c.armGrows);
  }
}

}  // namespace
}  // namespace hw
