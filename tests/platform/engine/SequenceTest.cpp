#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Game.h"
#include "platform/engine/HookRecorder.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

// A component whose sequences write what they reach, with the frame number.
class Scripted : public Component {
  HW_COMPONENT_INLINE(Scripted)
 public:
  std::vector<std::string> log;
  int* alive = nullptr;  // counts live coroutine frames through a guard object

  // Lives as a local inside a coroutine, so its destructor runs both when the body finishes and
  // when a waiting coroutine is destroyed. A null counter turns counting off, for tests that do
  // not set alive.
  struct Guard {
    int* counter;
    explicit Guard(int* c) : counter(c) {
      if (counter) ++*counter;
    }
    ~Guard() {
      if (counter) --*counter;
    }
  };

  void Mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(game().FrameCount()));
  }

  Sequence Frames(int n) {
    Guard g(alive);
    Mark("frames-start");
    // Each pass costs one frame, so n = 2 started in frame 1 ends in frame 3, and n = 0 never
    // suspends.
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    Mark("frames-end");
  }
  Sequence Wait(float seconds) {
    Guard g(alive);
    co_await Seconds{seconds};
    Mark("waited");
  }
  Sequence Inner() {
    Guard g(alive);
    Mark("inner-start");
    co_await NextFrame{};
    co_await NextFrame{};
    Mark("inner-end");
  }
  Sequence Outer() {
    Guard g(alive);
    Mark("outer-start");
    co_await Inner();
    Mark("outer-after");
    co_await Inner();
    co_await Frames(0);  // a nested sequence that never waits returns at once
    Mark("outer-end");
  }
  Sequence Forever() {
    Guard g(alive);
    for (;;) {
      // The guard of Inner is counted on top of this one while the nested sequence waits.
      co_await Inner();
      co_await EndOfFrame{};
    }
  }
  Sequence EndThenNext() {
    Mark("eof-start");
    co_await EndOfFrame{};
    Mark("eof");
    co_await NextFrame{};
    Mark("next");
  }
};

class Sequences : public ::testing::Test {
 protected:
  Sequences() {
    Scene& scene = game.NewScene("s");
    owner = scene.CreateObject("Owner").AddComponent<Scripted>();
    owner->alive = &alive;
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) game.Frame(dt);
  }
  Game game;
  // Owned by the scene; it dangles once a test has destroyed its object.
  Scripted* owner = nullptr;
  int alive = 0;
};

TEST_F(Sequences, RunsAtOnceUpToItsFirstWait) {
  game.Frame(0.02f);  // frame 1
  // Started between frames 1 and 2, so the body's first mark still carries frame 1.
  owner->StartSequence(owner->Frames(2));
  EXPECT_EQ(owner->log, (std::vector<std::string>{"frames-start@1"}));
  Frames(2);
  EXPECT_EQ(owner->log, (std::vector<std::string>{"frames-start@1", "frames-end@3"}));
  EXPECT_EQ(alive, 0) << "a finished sequence's frame is freed";
  EXPECT_FALSE(owner->HasSequences());
}

TEST_F(Sequences, SecondsOfGameTimeAtUnevenFrames) {
  // (frame durations, wait, frame on which it ends)
  struct Case {
    std::vector<float> dts;
    float wait;
    int endFrame;
  };
  // Second case: the first four frames add up to 0.82 s and the fifth brings 1.02, so the wait
  // ends there. The first case has an eleventh frame to spare, so a late end would show as a wrong
  // number and not as a missing line.
  const Case cases[] = {
      {{0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 1.0f, 10},
      {{0.3f, 0.01f, 0.5f, 0.01f, 0.2f, 0.5f}, 1.0f, 5},
      {{0.7f, 0.7f}, 0.5f, 1},
      {{0.016f, 0.016f}, 0.0f, 1},  // zero seconds still waits for the next frame
  };
  for (const Case& c : cases) {
    // A fresh Game for each case starts its frame count at zero, so endFrame can be compared
    // directly.
    Game g;
    Scripted* s = g.NewScene("s").CreateObject("O").AddComponent<Scripted>();
    s->StartSequence(s->Wait(c.wait));
    for (float dt : c.dts) g.Frame(dt);
    ASSERT_EQ(s->log.size(), 1u) << "wait " << c.wait;
    EXPECT_EQ(s->log[0], "waited@" + std::to_string(c.endFrame)) << "wait " << c.wait;
  }
}

TEST_F(Sequences, NestedSequenceResumesItsCallerInTheSameFrame) {
  owner->StartSequence(owner->Outer());
  Frames(5);
  // Each Inner takes two frames, which gives the steps 0, 2 and 4. Whatever follows an await is
  // marked with the frame in which the nested part ended, so nesting adds no delay.
  EXPECT_EQ(owner->log,
            (std::vector<std::string>{"outer-start@0", "inner-start@0", "inner-end@2",
                                      "outer-after@2", "inner-start@2", "inner-end@4",
                                      "frames-start@4", "frames-end@4", "outer-end@4"}));
  EXPECT_EQ(alive, 0);
}

TEST_F(Sequences, EndOfFrameComesAfterThisFramesUpdate) {
  game.Frame(0.02f);
  owner->StartSequence(owner->EndThenNext());
  Frames(2);
  // The wait begun after frame 1 ends in frame 2, still under that frame's number, and NextFrame
  // then moves on to frame 3.
  EXPECT_EQ(owner->log, (std::vector<std::string>{"eof-start@1", "eof@2", "next@3"}));
}

TEST_F(Sequences, DestroyingTheOwnerWhileWaitingFreesEveryFrame) {
  owner->StartSequence(owner->Forever());
  owner->StartSequence(owner->Wait(10.0f));
  // Inner waits through frames 1 and 2. Forever then passes its end-of-frame wait and is back in
  // Inner by the end of frame 3, so three guards are alive.
  Frames(3);
  EXPECT_GE(alive, 3) << "Forever, its nested Inner, and Wait";
  game.ActiveScene()->Destroy(owner->gameObject());
  // Destroy is deferred, so one frame has to pass before the guards are gone.
  Frames(1);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(game.LiveSequenceCount(), 0u);
  Frames(3);  // nothing resumes into freed memory (AddressSanitizer checks)
}

TEST_F(Sequences, StopAllAndStopOne) {
  SequenceHandle forever = owner->StartSequence(owner->Forever());
  owner->StartSequence(owner->Frames(100));
  Frames(2);
  owner->StopSequence(forever);
  EXPECT_EQ(game.LiveSequenceCount(), 1u);
  // The handle must not stop the Frames(100) sequence, which is still running; the next call does
  // that.
  owner->StopSequence(forever);  // stale: ignored
  owner->StopAllSequences();
  EXPECT_EQ(game.LiveSequenceCount(), 0u);
  EXPECT_EQ(alive, 0);
}

TEST_F(Sequences, RecordReusedInTheSameFrameIsResumedOncePerWait) {
  struct Counting : Component {
    HW_COMPONENT_INLINE(Counting)
   public:
    int ends = 0, nexts = 0;
    Sequence Nothing() { co_return; }
    Sequence EveryEnd() {
      for (;;) {
        co_await EndOfFrame{};
        ++ends;
      }
    }
    Sequence EveryNext() {
      for (;;) {
        // Counts one per frame. A record left in a wait list twice would be resumed twice and push
        // a counter above the number of frames.
        co_await NextFrame{};
        ++nexts;
      }
    }
  };
  auto* c = game.ActiveScene()->CreateObject("C").AddComponent<Counting>();
  // Each sequence that ends at once leaves its record for the next start of the same frame.
  c->StartSequence(c->Nothing());
  // Takes over after a sequence that finished inside StartSequence. The two pairs put one reused
  // record on the end-of-frame wait and one on the next-frame wait.
  c->StartSequence(c->EveryEnd());
  c->StartSequence(c->Nothing());
  c->StartSequence(c->EveryNext());
  EXPECT_EQ(game.LiveSequenceCount(), 2u);
  Frames(3);
  EXPECT_EQ(c->ends, 3);
  EXPECT_EQ(c->nexts, 3);
  EXPECT_EQ(game.LiveSequenceCount(), 2u);
  c->StopAllSequences();
  // EveryEnd waited in the stopped record too, so a leftover entry could resume the new sequence
  // twice per frame. Two frames must add exactly two, from 3 to 5.
  c->StartSequence(c->EveryEnd());  // a record stopped this frame, reused at once
  Frames(2);
  EXPECT_EQ(c->ends, 5);
  EXPECT_EQ(game.LiveSequenceCount(), 1u);
}

TEST_F(Sequences, SequenceThatStopsItselfEndsAtItsNextWait) {
  struct SelfStopper : Component {
    HW_COMPONENT_INLINE(SelfStopper)
   public:
    int steps = 0;
    Sequence Run() {
      ++steps;
      // Called from inside the very sequence it stops, so the coroutine cannot be freed on the
      // spot: its body is still executing.
      StopAllSequences();
      ++steps;  // still running until it waits
      co_await NextFrame{};
      ++steps;
    }
  };
  auto* s = game.ActiveScene()->CreateObject("S").AddComponent<SelfStopper>();
  s->StartSequence(s->Run());
  Frames(2);
  // The two increments before the wait count and the third is never reached.
  EXPECT_EQ(s->steps, 2);
  EXPECT_EQ(game.LiveSequenceCount(), 0u);
}

TEST_F(Sequences, DelayedCallRunsOnceAfterItsDelayAndDiesWithItsOwner) {
  struct Delayed : Component {
    HW_COMPONENT_INLINE(Delayed)
   public:
    int calls = 0;
    void Ping() { ++calls; }
  };
  Scene& scene = *game.ActiveScene();
  auto* a = scene.CreateObject("A").AddComponent<Delayed>();
  auto* b = scene.CreateObject("B").AddComponent<Delayed>();
  a->Invoke(&Delayed::Ping, 0.5f);
  b->Invoke(&Delayed::Ping, 0.5f);
  Frames(24);  // 0.48 s
  EXPECT_EQ(a->calls, 0);
  // B dies with its call pending. Its counter cannot be read afterwards, so what is tested is that
  // the next frames run without calling into it.
  scene.DestroyImmediate(b->gameObject());
  // The delay is due at 0.50 s, and the second frame, at 0.52, leaves room for rounding in the
  // summed times.
  Frames(2);
  EXPECT_EQ(a->calls, 1);
  // Another 0.6 s, longer than the delay, so a repeating call would show.
  Frames(30);
  EXPECT_EQ(a->calls, 1);
}

// Walks on its own object for another component's sequence (co_await walker->Walk()).
class Walker : public Component {
  HW_COMPONENT_INLINE(Walker)
 public:
  int* steps = nullptr;
  int* alive = nullptr;
  // Makes the next step of the walk destroy the walker's own object from within.
  bool destroySelf = false;
  Sequence Walk() {
    Scripted::Guard g(alive);
    for (;;) {
      co_await NextFrame{};
      ++*steps;
      if (destroySelf) {
        scene().DestroyImmediate(gameObject());
        ++*steps;  // the step finishes; the walk ends at its next wait
      }
    }
  }
};

class Rider : public Component {
  HW_COMPONENT_INLINE(Rider)
 public:
  Walker* walker = nullptr;
  std::vector<std::string> log;
  Sequence Ride() {
    log.push_back("ride@" + std::to_string(game().FrameCount()));
    // Walk loops for ever, so the line after this is reached just when the walk is ended from
    // outside, by the loss of its component.
    co_await walker->Walk();
    log.push_back("back@" + std::to_string(game().FrameCount()));
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(game().FrameCount()));
  }
};

TEST(NestedSequences, EndWhenTheirComponentIsDestroyedAndTheCallerGoesOn) {
  // (how the walker goes after frame 1, walker steps taken, the frame the rider is back on)
  struct Case {
    const char* how;
    int steps;
    int backFrame;
  };
  // In the self case frame 1 counts one step and frame 2 counts two, one on each side of the
  // destroy call, which makes 3. In the deferred cases the walker still takes its step in frame 2,
  // and so reaches 2.
  const Case cases[] = {
      {"Destroy", 2, 3},           // at the end of frame 2; the rider goes on in frame 3
      {"DestroyImmediate", 1, 2},  // between frames 1 and 2; the rider goes on in frame 2
      {"self", 3, 3},              // the walk destroys its own object in its step of frame 2
      {"component", 2, 3},         // only the walker component, at the end of frame 2
  };
  for (const Case& c : cases) {
    Game game;
    Scene& scene = game.NewScene("s");
    int alive = 0, steps = 0;
    auto* walker = scene.CreateObject("Walker").AddComponent<Walker>();
    walker->alive = &alive;
    walker->steps = &steps;
    auto* rider = scene.CreateObject("Rider").AddComponent<Rider>();
    rider->walker = walker;
    rider->StartSequence(rider->Ride());
    game.Frame(0.02f);  // frame 1: the walker's first step
    const std::string how = c.how;
    if (how == "Destroy") scene.Destroy(walker->gameObject());
    if (how == "DestroyImmediate") scene.DestroyImmediate(walker->gameObject());
    // Set after the first step, so the walk acts on it in frame 2.
    if (how == "self") walker->destroySelf = true;
    if (how == "component") walker->gameObject().DestroyComponent(walker);
    // Runs up to frame 5, past the latest expected mark, which is next@4.
    for (int i = 0; i < 4; ++i) game.Frame(0.02f);
    EXPECT_EQ(steps, c.steps) << how;
    EXPECT_EQ(alive, 0) << how << ": the walk's frame is freed with its component";
    // The mark after the rider's own NextFrame comes exactly one frame later, so the rider is back
    // to normal waiting.
    EXPECT_EQ(rider->log, (std::vector<std::string>{"ride@0", "back@" + std::to_string(c.backFrame),
                                                    "next@" + std::to_string(c.backFrame + 1)}))
        << how;
    EXPECT_EQ(game.LiveSequenceCount(), 0u) << how;
  }
}

TEST(NestedSequences, TopRunningOnAnotherComponentEndsWithIt) {
  Game game;
  Scene& scene = game.NewScene("s");
  int alive = 0;
  int steps = 0;
  auto* walker = scene.CreateObject("Walker").AddComponent<Walker>();
  walker->alive = &alive;
  walker->steps = &steps;
  auto* rider = scene.CreateObject("Rider").AddComponent<Rider>();
  rider->StartSequence(walker->Walk());
  game.Frame(0.02f);
  EXPECT_EQ(game.LiveSequenceCount(), 1u);
  scene.DestroyImmediate(walker->gameObject());
  EXPECT_EQ(game.LiveSequenceCount(), 0u);
  EXPECT_EQ(alive, 0);
  game.Frame(0.02f);
}

// A walk made for later and kept (`Sequence s = walker->Walk();`) belongs to the walker: once the
// walker is destroyed and its memory gone, awaiting or starting the kept walk does nothing and
// the caller goes on at once. (Under AddressSanitizer the old way read the freed walker.)
class Keeper : public Component {
  HW_COMPONENT_INLINE(Keeper)
 public:
  Sequence kept;
  std::vector<std::string> log;
  Sequence AwaitKept() {
    log.push_back("await@" + std::to_string(game().FrameCount()));
    co_await std::move(kept);
    log.push_back("back@" + std::to_string(game().FrameCount()));
  }
};

TEST(NestedSequences, AKeptSequenceOfADestroyedComponentNeverRuns) {
  for (const bool awaited : {true, false}) {
    SCOPED_TRACE(awaited ? "awaited" : "started");
    Game game;
    Scene& scene = game.NewScene("s");
    int alive = 0, steps = 0;
    auto* walker = scene.CreateObject("Walker").AddComponent<Walker>();
    walker->alive = &alive;
    walker->steps = &steps;
    auto* keeper = scene.CreateObject("Keeper").AddComponent<Keeper>();
    keeper->kept = walker->Walk();
    scene.Destroy(walker->gameObject());
    game.Frame(0.02f);  // frame 1: the walker is destroyed and freed at its end
    if (awaited)
      keeper->StartSequence(keeper->AwaitKept());
    else
      keeper->StartSequence(std::move(keeper->kept));
    game.Frame(0.02f);
    game.Frame(0.02f);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(alive, 0);
    if (awaited) {
      EXPECT_EQ(keeper->log, (std::vector<std::string>{"await@1", "back@1"}));
    }
    EXPECT_EQ(game.LiveSequenceCount(), 0u);
  }
}

// A wait of no time, of less, or of not a number resumes in the next frame; a delayed call of
// not a number runs at the next delayed-call step, like one of 0 s.
TEST_F(Sequences, AWaitOfNotANumberIsAWaitOfNoTime) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float seconds : {nan, 0.0f, -1.0f}) {
    owner->log.clear();
    game.Frame(0.02f);
    const int64_t started = game.FrameCount();
    owner->StartSequence(owner->Wait(seconds));
    game.Frame(0.02f);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"waited@" + std::to_string(started + 1)}))
        << seconds;
  }
  int calls = 0;
  owner->Invoke([&calls] { ++calls; }, nan);
  game.Frame(0.02f);
  EXPECT_EQ(calls, 1);
}

#ifndef NDEBUG
TEST(NestedSequences, RunawayWithoutAWaitIsEndedByTheWatchdog) {
  struct Runaway : Component {
    HW_COMPONENT_INLINE(Runaway)
   public:
    long runs = 0;
    Sequence Nothing() {
      ++runs;
      co_return;
    }
    Sequence Loop() {
      for (;;) co_await Nothing();  // never waits
    }
  };
  Game game;
  GameObject& parent = game.NewScene("s").CreateObject("Level");
  auto* r =
      game.ActiveScene()->CreateObject("Spinner", &parent.transform()).AddComponent<Runaway>();
  r->StartSequence(r->Loop());
  EXPECT_EQ(r->runs, static_cast<long>(kSequenceRunawayBound));
  EXPECT_EQ(game.LiveSequenceCount(), 0u);
  const auto& lines = static_cast<MemoryLog&>(game.GetLog()).lines;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Level/Spinner: Runaway.sequence: ", 0), 0u) << lines[0];
}
#endif

}  // namespace
}  // namespace hw
