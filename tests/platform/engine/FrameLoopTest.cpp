#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Game.h"
#include "platform/engine/HookRecorder.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/Physics.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

using test::HookLog;

// Notes the frame steps it can see: physics steps, Update, sequences, LateUpdate, end of frame.
class StepProbe : public Component {
  HW_COMPONENT_INLINE(StepProbe)
 public:
  void Start() override {
    HookLog().push_back("start");
    StartSequence(EveryFrame());
    StartSequence(EveryEnd());
  }
  void FixedUpdate() override { HookLog().push_back("fixed"); }
  void Update() override { HookLog().push_back("update"); }
  void LateUpdate() override { HookLog().push_back("late"); }
  // Waits before it writes, so it adds nothing in the frame that starts it. This is why "sequence"
  // is missing from the first expected list and present in the second.
  Sequence EveryFrame() {
    for (;;) {
      co_await NextFrame{};
      HookLog().push_back("sequence");
    }
  }
  // Also waits first, but the end of the starting frame is still to come, so it writes in the
  // first frame already.
  Sequence EveryEnd() {
    for (;;) {
      co_await EndOfFrame{};
      HookLog().push_back("end-of-frame");
    }
  }
};

TEST(FrameLoop, StepsRunInTheDocumentedOrder) {
  HookLog().clear();
  Game game;
  // Input and rendering are callbacks set from outside, so they can be logged without a real
  // device or renderer.
  game.inputStep = [](Game&) { HookLog().push_back("input"); };
  game.renderStep = [](Game&) { HookLog().push_back("render"); };
  game.NewScene("s").CreateObject("P").AddComponent<StepProbe>();
  game.Frame(0.02f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"start", "fixed", "input", "update", "late",
                                                 "render", "end-of-frame"}))
      << "the first frame: Start before the physics step";
  HookLog().clear();
  // Twice the duration of the first frame gives two physics steps, but input, update and render
  // still run once.
  game.Frame(0.04f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"fixed", "fixed", "input", "update", "sequence",
                                                 "late", "render", "end-of-frame"}));
}

// Writes its Start and the trigger reports it hears.
class TriggerProbe : public Component {
  HW_COMPONENT_INLINE(TriggerProbe)
 public:
  void Start() override { HookLog().push_back(gameObject().Name() + ".Start"); }
  void OnTriggerEnter(Collider&) override { HookLog().push_back(gameObject().Name() + ".enter"); }
};

TEST(FrameLoop, StartRunsBeforeTheFirstPhysicsStepAndTriggerReport) {
  HookLog().clear();
  Game game;
  auto scene = std::make_unique<Scene>(game, "level");
  GameObject& truck = scene->CreateObject("Truck");
  truck.AddComponent<KinematicBody>();
  truck.AddComponent<BoxCollider>();
  truck.AddComponent<TriggerProbe>();
  GameObject& site = scene->CreateObject("Site");
  site.AddComponent<BoxCollider>()->SetIsTrigger(true);
  site.AddComponent<TriggerProbe>();
  // A second component on the same object, so "Site.Start" appears twice: once from the
  // TriggerProbe and once from the Recorder.
  site.AddComponent<test::Recorder>();
  game.SetScene(std::move(scene));  // the truck starts the level inside the trigger
  // Drops what was logged while the scene was being set up, so the list covers only the first
  // frame.
  HookLog().clear();
  game.Frame(0.02f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Truck.Start", "Site.Start", "Site.Start",
                                                 "Site.FixedUpdate", "Truck.enter", "Site.enter",
                                                 "Site.Update", "Site.LateUpdate"}));
}

// Creates an object with a Recorder at one frame step of its first frame.
class Spawner : public Component {
  HW_COMPONENT_INLINE(Spawner)
 public:
  std::string when;
  bool done = false;
  void FixedUpdate() override { Spawn("fixed"); }
  void Update() override { Spawn("update"); }
  // Called from both hooks but acts only in the one named by `when`, and once at most. Without
  // `done` each further physics step or frame would make another object.
  void Spawn(const char* step) {
    if (done || when != step) return;
    done = true;
    scene().CreateObject("New").AddComponent<test::Recorder>();
  }
};

TEST(FrameLoop, ComponentMadeMidFrameStartsBeforeItsFirstStep) {
  struct Case {
    const char* when;
    std::vector<std::string> firstFrame;  // the new component's hooks in the frame it is made
  };
  // Made in the first of two physics steps, the component joins the second, so FixedUpdate appears
  // once. Made during Update, it misses that round but still gets Start before its LateUpdate.
  const Case cases[] = {
      {"fixed",
       {"New.Awake", "New.OnEnable", "New.Start", "New.FixedUpdate", "New.Update",
        "New.LateUpdate"}},
      {"update", {"New.Awake", "New.OnEnable", "New.Start", "New.LateUpdate"}},
  };
  for (const Case& c : cases) {
    HookLog().clear();
    Game game;
    game.NewScene("s").CreateObject("Spawner").AddComponent<Spawner>()->when = c.when;
    game.Frame(0.04f);  // two physics steps: the new component is made in the first
    EXPECT_EQ(HookLog(), c.firstFrame) << c.when;
  }
}

TEST(FrameLoop, FixedStepsFollowTheAccumulatorWithACap) {
  Game game;
  // Steps are 0.02 s long and the remainder carries over: 0.01 gives none, the next 0.01 completes
  // one, and 0.05 gives two with 0.01 left for the next frame. After the capped stall, 0.02 gives
  // just one step, so the backlog is dropped and not caught up later.
  game.NewScene("s");
  // (frame duration, physics steps in that frame), in sequence on one game
  const std::pair<float, int> frames[] = {
      {0.01f, 0}, {0.01f, 1}, {0.05f, 2}, {0.01f, 1}, {1.0f, Game::kMaxPhysicsSteps}, {0.02f, 1},
  };
  for (auto [dt, steps] : frames) {
    game.Frame(dt);
    EXPECT_EQ(game.PhysicsStepsLastFrame(), steps) << "dt " << dt;
  }
  // The cap limits physics only: the durations add up to 1.10, with the full second included.
  EXPECT_NEAR(game.Time(), 1.10f, 1e-5f) << "game time counts the whole stall";
}

// Each N makes a component type of its own, with its own place in the update order.
template <int N>
class Ordered : public Component {
  HW_COMPONENT_INLINE(Ordered)
 public:
  void Update() override { HookLog().push_back("update" + std::to_string(N)); }
};

TEST(FrameLoop, UpdatesGoInTypeOrderWhicheverTypeFilledFirst) {
  (void)Ordered<1>::StaticType();  // type 1 before type 2
  (void)Ordered<2>::StaticType();
  Game game;
  Scene& scene = game.NewScene("s");
  // Type 2 gets its first component before type 1 does, yet update1 is expected first. The order
  // follows the types and not the time they were filled.
  scene.CreateObject("Two").AddComponent<Ordered<2>>();
  GameObject& one = scene.CreateObject("One");
  one.AddComponent<Ordered<1>>();
  HookLog().clear();
  game.Frame(0.02f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"update1", "update2"}));
  scene.Destroy(one);  // type 1's list runs empty and leaves the dispatch
  game.Frame(0.02f);
  // Type 1 comes back after its list ran empty. It must return to its place before type 2 and be
  // dispatched once per frame, which the two frames below confirm.
  scene.CreateObject("OneAgain").AddComponent<Ordered<1>>();
  HookLog().clear();
  game.Frame(0.02f);
  game.Frame(0.02f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"update1", "update2", "update1", "update2"}));
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

// Asks for a new scene from its Update (a level's "next" button would) and goes on using itself
// after the call: the switch must not free it under its own feet.
class Switcher : public Component {
  HW_COMPONENT_INLINE(Switcher)
 public:
  int updates = 0;
  Scene* asked = nullptr;
  void Update() override {
    if (updates++ == 0) asked = &game().NewScene("next");
    after = updates;  // still this component's memory
  }
  int after = 0;
};

TEST(FrameLoop, ASceneSwitchAskedForByTheGamesCodeWaitsForTheNextFrame) {
  Game game;
  Scene& first = game.NewScene("first");
  Switcher* switcher = first.CreateObject("Switcher").AddComponent<Switcher>();
  Ref<Switcher> ref = switcher;
  game.Frame(0.02f);
  EXPECT_EQ(switcher->after, 1);
  EXPECT_EQ(game.ActiveScene(), &first) << "the frame ends in the scene it began in";
  EXPECT_TRUE(ref);
  EXPECT_TRUE(game.SceneLoadPending());
  Scene* asked = switcher->asked;
  ASSERT_NE(asked, nullptr);
  EXPECT_FALSE(asked->Live());
  game.Frame(0.02f);
  EXPECT_EQ(game.ActiveScene(), asked);
  EXPECT_EQ(asked->Name(), "next");
  EXPECT_TRUE(asked->Live());
  EXPECT_FALSE(ref);
  EXPECT_FALSE(game.SceneLoadPending());
}

// A switch asked for while a scene loads (from an Awake of its wave) waits too; the latest
// request wins, and a load by name after it replaces it.
TEST(FrameLoop, TheLatestSceneRequestWins) {
  struct Waker : Component {
    HW_COMPONENT_INLINE(Waker)
   public:
    void Awake() override { game().NewScene("from-awake"); }
  };
  Game game;
  auto built = std::make_unique<Scene>(game, "loading");
  built->CreateObject("Waker").AddComponent<Waker>();
  Scene& loading = game.SetScene(std::move(built));
  EXPECT_EQ(game.ActiveScene(), &loading);
  game.Frame(0.02f);
  EXPECT_EQ(game.ActiveScene()->Name(), "from-awake");

  game.SetSceneSource([](Game& g, const std::string& name) {
    return std::make_unique<Scene>(g, "by-name-" + name);
  });
  struct Twice : Component {
    HW_COMPONENT_INLINE(Twice)
   public:
    void Update() override {
      game().NewScene("one");
      game().NewScene("two");
      game().LoadScene("three");
    }
  };
  game.ActiveScene()->CreateObject("Twice").AddComponent<Twice>();
  game.Frame(0.02f);
  game.Frame(0.02f);
  EXPECT_EQ(game.ActiveScene()->Name(), "by-name-three");
}

// A failure escaping the frame's input step or the pointer routing is logged and the frame goes
// on, like any other dispatch of the game's code.
TEST(FrameLoop, AFailingInputStepIsContained) {
  Game game;
  Scene& scene = game.NewScene("s");
  scene.CreateObject("Probe").AddComponent<StepProbe>();
  game.inputStep = [](Game&) { throw std::runtime_error("the pad is unplugged"); };
  game.SetPointerRouter([](Game&) { throw std::runtime_error("no interface"); });
  HookLog().clear();
  game.Frame(0.02f);
  EXPECT_NE(std::find(HookLog().begin(), HookLog().end(), "update"), HookLog().end());
  const auto& lines = static_cast<MemoryLog&>(game.GetLog()).lines;
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "input step: the pad is unplugged");
  EXPECT_EQ(lines[1], "pointer routing: no interface");
}

}  // namespace
}  // namespace hw
