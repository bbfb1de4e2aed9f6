/*
 * Checks that an exception thrown by game code is logged with its object, component and hook, and
 * that the engine then carries on. A component throws from a chosen hook, sequence or delayed call
 * while a second one of the same type runs beside it, and both note the hooks they reach. The
 * other tests look at sequences alone: a failure caught by the awaiting sequence, and one thrown
 * before any wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

using Lines = std::vector<std::string>;

// Throws from the hook named in `failIn`; every hook it runs is counted in `ran`.
class Thrower : public Component {
  HW_COMPONENT_INLINE(Thrower)
 public:
  // Left empty it matches no hook, which is how the good object gets through without throwing.
  std::string failIn;
  Lines* ran = nullptr;

  void Awake() override { Hook("Awake"); }
  void OnEnable() override { Hook("OnEnable"); }
  // The names "sequence", "nested" and "Invoke" are not engine hooks, so Start has to set these
  // going itself. Its own Hook call comes first and throws only for "Start".
  void Start() override {
    Hook("Start");
    if (failIn == "sequence" || failIn == "nested")
      StartSequence(Run());
    else if (failIn == "Invoke")
      Invoke([this] { Hook("Invoke"); }, 0.0f);
  }
  void FixedUpdate() override { Hook("FixedUpdate"); }
  void Update() override { Hook("Update"); }
  void LateUpdate() override { Hook("LateUpdate"); }
  void OnDisable() override { Hook("OnDisable"); }
  void OnDestroy() override { Hook("OnDestroy"); }

  // Waits a frame before failing, so the exception comes up when the engine resumes the sequence
  // and not inside StartSequence.
  Sequence Run() {
    co_await NextFrame{};
    if (failIn == "nested")
      co_await Step();
    else
      Hook("sequence");
    Hook("after");  // never: the failure ends the sequence
  }
  // Its exception passes through the co_await into Run, which doesn't catch it. The log therefore
  // names "sequence" as the place for the "nested" case too.
  Sequence Step() {
    co_await NextFrame{};
    Hook("nested");
  }
  // Notes the hook before throwing, so a failing hook still counts as run. The null check matters
  // for the good object, which is added while active and gets its list only afterwards.
  void Hook(const char* hook) {
    if (ran) ran->push_back(gameObject().Name() + "." + hook);
    if (failIn == hook) throw std::runtime_error("boom");
  }
};

// The cast holds only while the game's log is a MemoryLog, as it is for a Game made without
// further setup here.
Lines& LogLines(Game& game) {
  return static_cast<MemoryLog&>(game.GetLog()).lines;
}

size_t Count(const Lines& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(Contain, FailureInAHookIsLoggedAndTheRestRunsOn) {
  // (hook that throws, the failure's log line: "where" names the hook)
  const std::pair<const char*, const char*> cases[] = {
      {"Awake", "Awake"},         {"OnEnable", "OnEnable"},
      {"Start", "Start"},         {"FixedUpdate", "FixedUpdate"},
      {"Update", "Update"},       {"LateUpdate", "LateUpdate"},
      {"OnDisable", "OnDisable"}, {"OnDestroy", "OnDestroy"},
      {"sequence", "sequence"},   {"nested", "sequence"},
      {"Invoke", "Invoke"},
  };
  for (auto [hook, where] : cases) {
    Game game;
    Scene& scene = game.NewScene("s");
    Lines ran;
    // Two components of one type, so the failing one is in the same batch as the good one.
    GameObject& bad = scene.CreateObject("Bad");
    bad.SetActive(false);  // wakes once its fields are set
    Thrower* thrower = bad.AddComponent<Thrower>();
    thrower->ran = &ran;
    thrower->failIn = hook;
    bad.SetActive(true);
    GameObject& good = scene.CreateObject("Good");
    good.AddComponent<Thrower>()->ran = &ran;
    // Three frames are enough for the slowest case, "nested": Start begins the sequence in the
    // first, Run resumes in the second and Step throws in the third.
    for (int i = 0; i < 3; ++i) game.Frame(0.02f);
    scene.Destroy(bad);
    scene.Destroy(good);
    game.Frame(0.02f);

    const std::string line = std::string("Bad: Thrower.") + where + ": boom";
    // At least once and not exactly once, because a hook such as Update throws again in each
    // frame.
    EXPECT_GE(Count(LogLines(game), line), 1u) << hook;
    // Destroy waits for the end of the frame, so the fourth frame still updates both objects: 3 +
    // 1 = 4.
    EXPECT_EQ(Count(ran, "Good.Update"), 4u) << hook << ": the others run on";
    EXPECT_EQ(Count(ran, "Good.OnDestroy"), 1u) << hook;
    EXPECT_EQ(Count(ran, "Bad.Update"), 4u) << hook << ": the failing one too";
    EXPECT_EQ(Count(ran, "Bad.OnDestroy"), 1u) << hook << ": the engine carries on with it";
    EXPECT_EQ(Count(ran, "Bad.after"), 0u) << hook;
    EXPECT_EQ(game.LiveSequenceCount(), 0u) << hook;
    EXPECT_EQ(scene.ObjectCount(), 0u) << hook;
  }
}

TEST(Contain, NestedFailureReachesTheCallerWhichMayCatchIt) {
  struct Catcher : Component {
    HW_COMPONENT_INLINE(Catcher)
   public:
    Lines steps;
    Sequence Fails() {
      co_await NextFrame{};
      throw std::runtime_error("inner boom");
    }
    Sequence Run() {
      try {
        // The awaited sequence's exception is rethrown here, so an ordinary try block around
        // co_await can catch it.
        co_await Fails();
      } catch (const std::exception& e) {
        steps.push_back(std::string("caught ") + e.what());
      }
      co_await NextFrame{};
      steps.push_back("went on");
    }
  };
  Game game;
  auto* c = game.NewScene("s").CreateObject("C").AddComponent<Catcher>();
  c->StartSequence(c->Run());
  for (int i = 0; i < 3; ++i) game.Frame(0.02f);
  // The second step shows that the sequence can go on waiting after it has caught a failure.
  EXPECT_EQ(c->steps, (Lines{"caught inner boom", "went on"}));
  EXPECT_TRUE(LogLines(game).empty()) << "a failure caught by the game is not the engine's";
  EXPECT_EQ(game.LiveSequenceCount(), 0u);
}

TEST(Contain, FailureBeforeTheFirstWaitEndsTheSequenceAtOnce) {
  struct Early : Component {
    HW_COMPONENT_INLINE(Early)
   public:
    Sequence Run() {
      throw std::runtime_error("at once");
      // Never reached, but it makes Run a coroutine. Without it the exception would leave the
      // plain call to Run before StartSequence was entered.
      co_return;
    }
  };
  Game game;
  auto* e = game.NewScene("s").CreateObject("E").AddComponent<Early>();
  e->StartSequence(e->Run());
  // No frame has been run, so the failed sequence must already be gone when StartSequence returns.
  EXPECT_EQ(game.LiveSequenceCount(), 0u);
  EXPECT_EQ(LogLines(game), (Lines{"E: Early.sequence: at once"}));
}

}  // namespace
}  // namespace hw
