#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tutorials/Tutorial.h"
#include "tutorials/TutorialFixture.h"

namespace hw {
namespace {

using test::StepTutorial;
using test::TutorialWorld;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A level with one tutorial on "Tutorials/Step", its chain left to the test.
TutorialWorld OneTutorial() {
  return TutorialWorld([](Scene& s, GameObject& tutorials, TutorialWorld& world) {
    world.Add(s.CreateObject("Step", &tutorials.transform()), "Step");
  });
}

// The guide line lies between the points at height 2, faces the target along the ground and
// is as long as their distance (in 3D), its dashes tiled along it: the mesh is 10 units long.
TEST(TutorialBase, TheGuideLineLiesFromTheTruckToTheTargetAtItsLength) {
  struct Case {
    glm::vec3 center, target;
    glm::vec3 position, forward;
    float length;  // local z scale and tiling along the line
  };
  const Case cases[] = {
      {{0, 1, 0}, {10, 1, 0}, {5, 2, 0}, {1, 0, 0}, 1.0f},
      {{0, 1, 0}, {0, 1, 20}, {0, 2, 10}, {0, 0, 1}, 2.0f},
      {{4, 0, 4}, {-2, 8, 4}, {1, 2, 4}, {-1, 0, 0}, 1.0f},  // 3D distance 10
      {{0, 3, 0}, {3, 3, -4}, {1.5f, 2, -2}, {0.6f, 0, -0.8f}, 0.5f},
  };
  TutorialWorld w = OneTutorial();
  w.Enter();
  StepTutorial& t = w.Tutorial("Step");
  Transform& line = *t.dashTransform;
  line.SetLocalScale({0.6f, 1.0f, 3.0f});
  for (const Case& c : cases) {
    const std::string what = "to " + std::to_string(c.target.x) + "," + std::to_string(c.target.y) +
                             "," + std::to_string(c.target.z);
    t.ArrowPointToTarget(c.center, c.target);
    ExpectNear(line.Position(), c.position, what);
    ExpectNear(line.Forward(), c.forward, what);
    ExpectNear(line.Up(), {0, 1, 0}, what);
    ExpectNear(line.LocalScale(), {0.6f, 1.0f, c.length}, what);
    EXPECT_NEAR(w.dashMaterial->TextureTiling().x, 0.5f, 1e-6f) << what;
    EXPECT_NEAR(w.dashMaterial->TextureTiling().y, c.length, 1e-5f) << what;
  }

  // Points that meet on the ground: the line keeps its turn, scale and tiling, and hides.
  const glm::quat turn = line.Rotation();
  t.ArrowPointToTarget({3, 1, 3}, {3, 6, 3});
  ExpectNear(line.LocalPosition(), TutorialBase::kHiddenGuidePosition, "coinciding");
  EXPECT_NEAR(glm::dot(line.Rotation(), turn), 1.0f, 1e-6f);
  EXPECT_FALSE(std::isnan(line.Rotation().w));
  EXPECT_NEAR(line.LocalScale().z, 0.5f, 1e-6f);
}

TEST(TutorialBase, TheArrowHoversUprightOverItsTargetInItsTopDownState) {
  TutorialWorld w = OneTutorial();
  w.Enter();
  StepTutorial& t = w.Tutorial("Step");
  Transform& arrow = *t.arrowTransform;
  arrow.SetEulerAngles({30, 40, 10});
  t.ArrowOnTarget({4, 3, -7});
  ExpectNear(arrow.Position(), {4, 3, -7}, "arrow");
  ExpectNear(arrow.Up(), {0, 1, 0}, "arrow up");
  EXPECT_TRUE(t.arrowAnimator()->GetBool("TopDown"));
}

// While running, the tutorial points every frame from the truck's point at its target; when it
// ends the arrow is inactive and the line out of sight, until the next tutorial points again.
TEST(TutorialBase, ARunPointsEachFrameAndHidesThePointerAtItsEnd) {
  TutorialWorld w = OneTutorial();
  w.Enter();
  StepTutorial& t = w.Tutorial("Step");
  EXPECT_TRUE(t.pointed);
  GameObject& arrow = w.Find("Tutorials/Arrow");
  GameObject& line = w.Find("Tutorials/GuideLine");
  EXPECT_TRUE(arrow.ActiveSelf());
  ExpectNear(arrow.transform().Position(), {10, 1, 20}, "arrow on target");
  ExpectNear(line.transform().Position(), {5, 2, 10}, "line between truck and target");

  w.Find("Target").transform().SetPosition({-10, 1, 0});
  w.Frames(1);
  ExpectNear(arrow.transform().Position(), {-10, 1, 0}, "arrow follows");
  ExpectNear(line.transform().Position(), {-5, 2, 0}, "line follows");

  t.goalMet = true;
  w.Frames(1);
  EXPECT_FALSE(arrow.ActiveSelf());
  ExpectNear(line.transform().LocalPosition(), TutorialBase::kHiddenGuidePosition, "hidden");
  EXPECT_TRUE(line.ActiveSelf());
}

// The base's CanRun needs the truck with its point, the arrow with its state machine and the
// guide line with its renderer; a tutorial missing one is passed over and not stored.
TEST(TutorialBase, ATutorialMissingAnObjectOfTheBaseIsPassedOverUnstored) {
  struct Case {
    const char* missing;
    std::function<void(Scene&, StepTutorial&)> remove;
  };
  const Case cases[] = {
      {"truck", [](Scene& s, StepTutorial&) { s.DestroyImmediate(*s.Find("Truck")); }},
      {"truck point",
       [](Scene& s, StepTutorial&) { s.DestroyImmediate(*s.Find("Truck/ArrowPoint")); }},
      {"arrow", [](Scene&, StepTutorial& t) { t.arrowTransform = nullptr; }},
      {"arrow state machine",
       [](Scene& s, StepTutorial& t) { t.arrowTransform = &s.CreateObject("Bare").transform(); }},
      {"guide line", [](Scene&, StepTutorial& t) { t.dashTransform = nullptr; }},
      {"guide line renderer",
       [](Scene& s, StepTutorial&) { s.DestroyImmediate(*s.Find("Tutorials/GuideLine/Line")); }},
  };
  for (const Case& c : cases) {
    TutorialWorld w([&c](Scene& s, GameObject& tutorials, TutorialWorld& world) {
      StepTutorial& t = world.Add(tutorials, "Missing");
      c.remove(s, t);
      world.Add(s.CreateObject("Next", &tutorials.transform()), "Next");
    });
    w.Enter();
    w.Frames(1);
    EXPECT_FALSE(w.Tutorial("Missing").CanRun()) << c.missing;
    EXPECT_FALSE(w.Stored("Missing")) << c.missing;
    EXPECT_EQ(w.Manager().CurrentIndex(), 1) << c.missing;  // the next one was offered
    EXPECT_EQ(std::count(w.journal.begin(), w.journal.end(), "start:Missing"), 0) << c.missing;
  }
}

// Run nested, a tutorial bypasses its CanRun: with its target missing it points at nothing and
// waits frame by frame until its goal is met.
TEST(TutorialBase, ANestedRunWithoutItsTargetWaitsWithoutPointingUntilItsGoal) {
  TutorialWorld w([](Scene& s, GameObject& tutorials, TutorialWorld& world) {
    StepTutorial& outer = world.Add(tutorials, "Outer");
    GameObject& away = s.CreateObject("Away");  // outside the manager: never offered itself
    StepTutorial& inner = world.Add(away, "Inner");
    inner.target = nullptr;
    outer.needsPrerequisite = true;
    outer.prerequisite = &inner;
  });
  w.Enter();
  w.Frames(10);
  StepTutorial& inner = w.Tutorial("Inner");
  EXPECT_FALSE(inner.CanRun() && inner.target);
  EXPECT_FALSE(inner.pointed);
  EXPECT_EQ(w.journal, (std::vector<std::string>{"start:Outer", "start:Inner"}));
  ExpectNear(w.Find("Tutorials/GuideLine").transform().LocalPosition(),
             TutorialBase::kHiddenGuidePosition, "not pointed");
  inner.goalMet = true;
  w.Frames(1);
  EXPECT_TRUE(w.Tutorial("Outer").pointed);
  EXPECT_FALSE(w.Stored("Inner"));
}

// A nested run that ends in the frame it started says so, so that a caller looping on it can
// wait a frame.
TEST(TutorialBase, RunNestedTellsWhetherTheNestedRunEndedAtOnce) {
  for (bool metAtStart : {true, false}) {
    TutorialWorld w([metAtStart](Scene& s, GameObject& tutorials, TutorialWorld& world) {
      StepTutorial& outer = world.Add(tutorials, "Outer");
      StepTutorial& inner = world.Add(s.CreateObject("Away"), "Inner");
      inner.goalMet = metAtStart;
      outer.needsPrerequisite = true;
      outer.prerequisite = &inner;
    });
    w.Enter();
    w.Tutorial("Inner").goalMet = true;
    w.Frames(1);
    EXPECT_EQ(w.Tutorial("Outer").nestedAtOnce, metAtStart);
  }
}

TEST(TutorialBase, ARefusedDoneFlagIsLoggedAndHoldsForTheSession) {
  TutorialWorld w = OneTutorial();
  w.Enter();
  w.Prefs().failWrites = true;
  w.Tutorial("Step").goalMet = true;
  w.Frames(1);
  EXPECT_TRUE(w.Stored("Step")) << "done in memory, though the store could not save it";
  const auto& lines = static_cast<MemoryLog&>(w.game.GetLog()).lines;
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Tutorials/Step: the preference store refused to store Step"),
            std::string::npos)
      << lines.back();
  w.Prefs().failWrites = false;
  w.journal.clear();
  w.Enter();
  EXPECT_TRUE(w.journal.empty()) << ::testing::PrintToString(w.journal);
}

using Journal = std::vector<std::string>;

std::vector<std::string> Keys(const TutorialManager& manager) {
  std::vector<std::string> keys;
  for (const Ref<TutorialBase>& t : manager.Tutorials())
    keys.push_back(static_cast<StepTutorial*>(t.get())->key);
  return keys;
}

// The manager's object first, then its active descendants depth first in sibling order; an
// inactive branch is left out. With every goal met each tutorial ends as it starts, so the
// whole chain plays within the first frame, in that order.
TEST(TutorialManager, PlaysItsObjectThenItsActiveDescendantsDepthFirstWithinOneFrame) {
  TutorialWorld w([](Scene& s, GameObject& tutorials, TutorialWorld& world) {
    GameObject& b = s.CreateObject("B", &tutorials.transform());
    GameObject& c = s.CreateObject("C", &b.transform());
    GameObject& off = s.CreateObject("Off", &tutorials.transform());
    GameObject& d = s.CreateObject("D", &tutorials.transform());
    off.SetActive(false);
    world.Add(d, "D");
    world.Add(c, "C");
    world.Add(off, "Off");
    world.Add(b, "B");
    world.Add(tutorials, "A");
    for (StepTutorial* t : s.FindObjectsOfType<StepTutorial>(true)) t->goalMet = true;
  });
  w.Enter();
  EXPECT_EQ(Keys(w.Manager()), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(w.journal, (Journal{"start:A", "end:A", "start:B", "end:B", "start:C", "end:C",
                                "start:D", "end:D"}));
  for (const char* key : {"A", "B", "C", "D"}) EXPECT_EQ(w.Prefs().GetInt(key, -1), 1) << key;
  EXPECT_FALSE(w.Stored("Off"));
  EXPECT_FALSE(w.Find("Tutorials/Arrow").ActiveSelf());
}

// A done tutorial and one that cannot run are passed over in the same call: the next one
// starts in the first frame. The one passed over for CanRun stays unstored and is offered
// again in the next level, where it can run.
TEST(TutorialManager, PassesOverDoneAndNotRunnableTutorialsAndStartsTheNextInTheSameFrame) {
  bool runnable = false;
  TutorialWorld w([&runnable](Scene& s, GameObject& tutorials, TutorialWorld& world) {
    world.Add(s.CreateObject("Done", &tutorials.transform()), "Done");
    world.Add(s.CreateObject("Later", &tutorials.transform()), "Later").runnable = runnable;
    world.Add(s.CreateObject("Now", &tutorials.transform()), "Now");
  });
  w.Prefs().SetInt("Done", 1);
  w.Enter();
  EXPECT_EQ(w.journal, (Journal{"start:Now"}));
  EXPECT_EQ(w.Manager().CurrentIndex(), 2);
  EXPECT_FALSE(w.Stored("Later"));
  EXPECT_TRUE(w.Find("Tutorials/Arrow").ActiveSelf());

  w.Tutorial("Now").goalMet = true;
  w.Frames(1);
  EXPECT_EQ(w.journal, (Journal{"start:Now", "end:Now"}));
  EXPECT_EQ(w.Prefs().GetInt("Now"), 1);

  runnable = true;
  w.journal.clear();
  w.Enter();
  EXPECT_EQ(w.journal, (Journal{"start:Later"}));
}

// Stored flags read true only as the integer 1: 0 and 2 run the tutorial.
TEST(TutorialManager, WithEveryFlagStoredAsOneNoSequenceStarts) {
  const std::pair<int, bool> cases[] = {{1, false}, {0, true}, {2, true}};
  for (const auto& [stored, runs] : cases) {
    TutorialWorld w([](Scene& s, GameObject& tutorials, TutorialWorld& world) {
      world.Add(tutorials, "First");
      world.Add(s.CreateObject("Second", &tutorials.transform()), "Second");
    });
    w.Prefs().SetInt("First", stored);
    w.Prefs().SetInt("Second", stored);
    w.Enter();
    EXPECT_EQ(!w.journal.empty(), runs) << stored;
    if (!runs) {
      EXPECT_FALSE(w.Find("Tutorials/Arrow").ActiveSelf()) << stored;
    }
  }
}

TEST(TutorialManager, ADisabledManagerRunsNothingAndLeavesTheArrowAlone) {
  TutorialWorld w([](Scene&, GameObject& tutorials, TutorialWorld& world) {
    world.Add(tutorials, "Only");
    tutorials.GetComponent<TutorialManager>()->disabled = true;
    tutorials.GetScene().Find("Tutorials/Arrow")->SetActive(true);
  });
  w.Enter();
  w.Frames(3);
  EXPECT_TRUE(w.journal.empty());
  EXPECT_TRUE(w.Manager().Tutorials().empty());
  EXPECT_TRUE(w.Find("Tutorials/Arrow").ActiveSelf());
}

// A tutorial run nested by another writes nothing; its flag is written only when its own run
// under the manager ends, and the outer one's when the outer one ends.
TEST(TutorialManager, OnlyATutorialsOwnRunStoresItsFlag) {
  TutorialWorld w([](Scene& s, GameObject& tutorials, TutorialWorld& world) {
    StepTutorial& outer = world.Add(tutorials, "Outer");
    StepTutorial& inner = world.Add(s.CreateObject("Inner", &tutorials.transform()), "Inner");
    outer.needsPrerequisite = true;
    outer.prerequisite = &inner;
  });
  w.Enter();
  EXPECT_EQ(w.journal, (Journal{"start:Outer", "start:Inner"}));
  w.Tutorial("Inner").goalMet = true;
  w.Frames(2);
  EXPECT_EQ(w.journal, (Journal{"start:Outer", "start:Inner", "end:Inner"}));
  EXPECT_FALSE(w.Stored("Inner"));
  EXPECT_FALSE(w.Stored("Outer"));
  EXPECT_FALSE(w.Tutorial("Outer").nestedAtOnce);

  w.Tutorial("Outer").goalMet = true;
  w.Frames(1);
  EXPECT_EQ(w.Prefs().GetInt("Outer"), 1);
  // Then Inner's own run: its goal is met, so it ends at once and is stored.
  EXPECT_EQ(w.journal, (Journal{"start:Outer", "start:Inner", "end:Inner", "end:Outer",
                                "start:Inner", "end:Inner"}));
  EXPECT_EQ(w.Prefs().GetInt("Inner"), 1);
}

// Leaving the level mid-tutorial ends its sequence with the level: its flag stays unwritten
// and it runs again from its start in the next level that has it.
TEST(TutorialManager, ALevelLeftMidTutorialStartsItAgainFromItsStart) {
  TutorialWorld w(
      [](Scene&, GameObject& tutorials, TutorialWorld& world) { world.Add(tutorials, "Trees"); });
  w.Enter();
  w.Frames(5);
  EXPECT_EQ(w.journal, (Journal{"start:Trees"}));
  w.Enter();
  EXPECT_FALSE(w.Stored("Trees"));
  EXPECT_EQ(w.journal, (Journal{"start:Trees", "start:Trees"}));
  EXPECT_EQ(w.levelsBuilt, 2);
  w.Tutorial("Trees").goalMet = true;
  w.Frames(1);
  EXPECT_EQ(w.Prefs().GetInt("Trees"), 1);
  w.Enter();
  EXPECT_EQ(w.journal, (Journal{"start:Trees", "start:Trees", "end:Trees"}));
}

TEST(TutorialManager, AnEmptyChainDoesNothing) {
  TutorialWorld w([](Scene&, GameObject&, TutorialWorld&) {});
  w.Enter();
  w.Frames(2);
  EXPECT_TRUE(w.Manager().Tutorials().empty());
  EXPECT_EQ(w.Manager().CurrentIndex(), -1);
  EXPECT_FALSE(w.Find("Tutorials/Arrow").ActiveSelf());
}

}  // namespace
}  // namespace hw
