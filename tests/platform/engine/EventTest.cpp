/*
 * Tests the order, removal and lifetime rules of Event, using free functions, plain objects,
 * lambdas and components as listeners. Each listener appends its name and the argument to one
 * shared list, which the tests compare with the expected calls. The component tests add a scene,
 * because destroying an object must also end its registrations, and a throwing listener must not
 * stop the ones after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Contain.h"
#include "platform/engine/Event.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

// Shared by all tests in the process, so each test clears it before its first call.
std::vector<std::string> gCalls;
void Free(int v) {
  gCalls.push_back("free" + std::to_string(v));
}

struct Listener {
  std::string name;
  void On(int v) { gCalls.push_back(name + std::to_string(v)); }
};

TEST(Event, RegistrationOrderTwiceAndRemovingTheMostRecent) {
  gCalls.clear();
  Event<int> e;
  Listener a{"a"}, b{"b"};
  e += Bind(&a, &Listener::On);
  e += Free;
  e += Bind(&b, &Listener::On);
  e += Bind(&a, &Listener::On);  // twice: called twice
  e(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a1", "free1", "b1", "a1"}));

  gCalls.clear();
  // Of the two registrations of a, the fourth in the chain goes and the first stays. That is why
  // a2 still comes before free2.
  e -= Bind(&a, &Listener::On);  // the most recent registration of a goes
  e -= Bind(&b, &Listener::On);
  e -= Bind(&b, &Listener::On);  // not registered any more: nothing
  e(2);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a2", "free2"}));
  EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, ACallbackMayChangeTheChainWhileItRuns) {
  gCalls.clear();
  Event<int> e;
  Listener late{"late"};
  e.Add({[&](int v) {
           gCalls.push_back("first" + std::to_string(v));
           // The chain grows while it is being run, yet the new listener is not called in the same
           // round: e(1) gives only first1.
           e += Bind(&late, &Listener::On);  // runs from the next call on
         },
         nullptr, 1});
  e(1);
  // Removes the running lambda's registration as well as the late one, so e(2) adds nothing to the
  // list.
  e.Clear();
  e(2);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first1"}));
}

// A component that listens; it may throw or destroy another listener's object when it hears.
class Ear : public Component {
  HW_COMPONENT_INLINE(Ear)
 public:
  // Notes the call before it throws or destroys, so even a failing listener shows that it was
  // reached.
  void On(int v) {
    gCalls.push_back(gameObject().Name() + std::to_string(v));
    if (fail) throw std::runtime_error("deaf");
    // Has to be the immediate form: a plain Destroy waits for the end of the frame, and the other
    // listener would still be called in this round.
    if (GameObject* o = destroyOnHearing.get()) scene().DestroyImmediate(*o);
  }
  bool fail = false;
  Ref<GameObject> destroyOnHearing;
};

// The game must be declared before the scene, because members are initialized in that order and
// the scene is made by the game.
struct Level {
  Game game;
  Scene& scene = game.NewScene("level");
  Ear& Add(const std::string& name) { return *scene.CreateObject(name).AddComponent<Ear>(); }
  MemoryLog& Log() { return static_cast<MemoryLog&>(game.GetLog()); }
};

TEST(Event, ListenersOfADestroyedComponentAreSkippedAndDropped) {
  gCalls.clear();
  Level level;
  Ear& gone = level.Add("Gone");
  Ear& kept = level.Add("Kept");
  Event<int> e;
  e += Bind(&gone, &Ear::On);
  e += Free;
  e += Bind(&kept, &Ear::On);
  e += Bind(&gone, &Ear::On);
  level.scene.Destroy(gone.gameObject());
  e(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Gone1", "free1", "Kept1", "Gone1"}))
      << "a Destroy is carried out at the frame's end";

  gCalls.clear();
  // Ending the frame carries out the Destroy. Both registrations of the gone component drop out,
  // so the count falls from 4 to 2 without any explicit removal.
  level.game.Frame(0.02f);
  EXPECT_EQ(e.Count(), 2u) << "gone listeners no longer count";
  e(2);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"free2", "Kept2"}));
  e -= Bind(&kept, &Ear::On);
  e -= Free;
  EXPECT_TRUE(e.Empty());
}

TEST(Event, AListenerDestroyedDuringTheRoundIsNotCalledAfterwards) {
  gCalls.clear();
  Level level;
  Ear& first = level.Add("First");
  Ear& second = level.Add("Second");
  Ear& third = level.Add("Third");
  // The first listener destroys the second one's object before its turn comes, so the round must
  // skip from First to Third.
  first.destroyOnHearing = &second.gameObject();
  Event<int> e;
  e += Bind(&first, &Ear::On);
  e += Bind(&second, &Ear::On);
  e += Bind(&third, &Ear::On);
  e(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"First1", "Third1"}));
  EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, AddReturnsAHandleThatStaysValidWhateverIsAddedOrRemoved) {
  gCalls.clear();
  Event<int> e;
  auto first = e.Add({[](int v) { gCalls.push_back("first" + std::to_string(v)); }, nullptr, 1});
  std::vector<Event<int>::Handle> more;
  // A hundred registrations make the event's storage grow after the first handle was given out,
  // and the handle must still work.
  for (int i = 0; i < 100; ++i) more.push_back(e.Add({[](int) {}, nullptr, 2}));
  auto last = e.Add({[](int v) { gCalls.push_back("last" + std::to_string(v)); }, nullptr, 3});
  // Removing every other one leaves gaps between live registrations, while the remaining handles
  // must keep naming their own.
  for (size_t i = 0; i < more.size(); i += 2) EXPECT_TRUE(e.Remove(more[i]));
  EXPECT_TRUE(e.Remove(first));
  EXPECT_FALSE(e.Remove(first)) << "a handle removes its registration once";
  e(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"last1"}));
  e -= last;
  // 102 were added; 50 went in the loop, then first and last, which leaves 50.
  EXPECT_EQ(e.Count(), 50u);
  EXPECT_FALSE(e.Remove(Event<int>::Handle{})) << "an empty handle names nothing";
}

TEST(Event, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  gCalls.clear();
  Level level;
  Ear& loud = level.Add("Loud");
  Ear& after = level.Add("After");
  loud.fail = true;
  std::vector<std::string> hooked;
  SetFailureHook([&](const std::string& line) { hooked.push_back(line); });
  Event<int> e;
  e += Bind(&loud, &Ear::On);
  // Registered without an owning component, so there is no game whose log could take the failure.
  // It goes to the failure hook instead.
  e.Add({[](int) { throw std::logic_error("lambda failed"); }, nullptr, 1});
  e += Bind(&after, &Ear::On);
  e(7);
  // The hook is process-wide and its lambda refers to a local vector, so it has to be taken out
  // before the test ends.
  SetFailureHook({});
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Loud7", "After7"}));
  // Exactly one line: the lambda's failure must not turn up in this log too.
  ASSERT_EQ(level.Log().lines.size(), 1u);
  EXPECT_EQ(level.Log().lines[0], "Loud: Ear.listener: deaf")
      << "a component's failure names its object path";
  EXPECT_EQ(hooked, (std::vector<std::string>{"listener: lambda failed"}))
      << "a failure with no component goes to the process-wide hook";
}

}  // namespace
}  // namespace hw
