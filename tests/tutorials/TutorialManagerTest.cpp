#include <gtest/gtest.h>

#include "tutorials/Tutorial.h"
#include "tutorials/TutorialFixture.h"

namespace hw {
namespace {

using test::StepTutorial;
using test::TutorialWorld;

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
