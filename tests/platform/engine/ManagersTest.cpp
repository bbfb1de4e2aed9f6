#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

// A per-scene manager as the game writes one: it publishes itself in Awake, withdraws in
// OnDestroy, and its class-level accessor reads the current game's.
class Depot : public Component {
  HW_COMPONENT_INLINE(Depot)
 public:
  static Depot* Instance() { return Game::CurrentManager<Depot>(); }
  void Awake() override { game().SetManager(this); }
  void OnDestroy() override { game().ClearManager(this); }
};

// A manager that never withdraws: only the scene's teardown drops it.
class Forgetful : public Component {
  HW_COMPONENT_INLINE(Forgetful)
 public:
  void Awake() override { game().SetManager(this); }
};

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Per-scene state that says when it goes.
struct Tally {
  int count = 0;
  std::string name = "tally";
  ~Tally() { Log().push_back(name + " destroyed at " + std::to_string(count)); }
};
struct Marks {
  ~Marks() { Log().push_back("marks destroyed"); }
};

// Reads what the class-level accessors see, from its hooks.
class Reader : public Component {
  HW_COMPONENT_INLINE(Reader)
 public:
  Depot* seenInAwake = nullptr;
  Depot* seenInUpdate = nullptr;
  void Awake() override { seenInAwake = Depot::Instance(); }
  void Update() override { seenInUpdate = Depot::Instance(); }
  void OnDestroy() override {
    Log().push_back("reader destroyed, tally " + std::to_string(game().SceneState<Tally>().count));
  }
};

// A scene holding a depot, then a reader (which wakes after the depot).
struct Yard {
  Depot* depot;
  Reader* reader;
};
Yard BuildYard(Game& game, const std::string& name) {
  Scene& scene = game.NewScene(name);
  Yard yard{};
  yard.depot = scene.CreateObject("Depot").AddComponent<Depot>();
  yard.reader = scene.CreateObject("Reader").AddComponent<Reader>();
  return yard;
}

class Managers : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
};

TEST_F(Managers, TwoGamesSeeOnlyTheirOwnAndCurrentFollowsTheFrame) {
  Game a;
  Yard inA = BuildYard(a, "a");
  Game b;
  EXPECT_EQ(Game::Current(), &b);  // the last constructed
  Yard inB = BuildYard(b, "b");
  ASSERT_NE(inA.depot, inB.depot);
  EXPECT_EQ(a.Manager<Depot>(), inA.depot);
  EXPECT_EQ(b.Manager<Depot>(), inB.depot);
  EXPECT_EQ(inA.reader->seenInAwake, inA.depot);  // NewScene made `a` current for its wave
  EXPECT_EQ(inB.reader->seenInAwake, inB.depot);

  a.Frame(0.1f);
  EXPECT_EQ(Game::Current(), &a);
  EXPECT_EQ(Depot::Instance(), inA.depot);
  EXPECT_EQ(inA.reader->seenInUpdate, inA.depot);
  b.Frame(0.1f);
  EXPECT_EQ(Depot::Instance(), inB.depot);
  EXPECT_EQ(inB.reader->seenInUpdate, inB.depot);
  a.Frame(0.1f);
  EXPECT_EQ(Depot::Instance(), inA.depot);
}

// Records the game that is current when it is destroyed.
class Witness : public Component {
  HW_COMPONENT_INLINE(Witness)
 public:
  Game** seen = nullptr;
  void OnDestroy() override { *seen = Game::Current(); }
};

TEST_F(Managers, ADestroyedGameTearsDownAsCurrentThenGivesWay) {
  auto a = std::make_unique<Game>();
  BuildYard(*a, "a");
  Game* currentInTeardown = nullptr;
  Game* b = nullptr;
  {
    Game inner;
    b = &inner;
    BuildYard(inner, "b");
    inner.ActiveScene()->CreateObject("Witness").AddComponent<Witness>()->seen = &currentInTeardown;
    a->Frame(0.1f);  // `a` current again: destroying `b` leaves it so
  }
  EXPECT_EQ(currentInTeardown, b);  // its own scene's hooks ran with `b` current
  EXPECT_EQ(Game::Current(), a.get());
  {
    Game c;
    BuildYard(c, "c");
  }
  EXPECT_EQ(Game::Current(), nullptr);  // `c` was current; `a` is not brought back
  EXPECT_EQ(Depot::Instance(), nullptr);
  a.reset();
  EXPECT_EQ(Game::Current(), nullptr);
}

TEST_F(Managers, ASceneChangeDropsTheOldScenesManagersAndState) {
  struct Change {
    const char* how;
    void (*run)(Game&);
  };
  const Change changes[] = {
      {"NewScene", [](Game& g) { g.NewScene("next"); }},
      {"SetScene", [](Game& g) { g.SetScene(std::make_unique<Scene>(g, "next")); }},
      {"LoadScene",
       [](Game& g) {
         g.SetSceneSource([](Game& game, const std::string& name) {
           return std::make_unique<Scene>(game, name);
         });
         ASSERT_TRUE(g.LoadScene("next"));
         g.Frame(0.1f);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.how);
    Log().clear();
    Game game;
    BuildYard(game, "first");
    game.ActiveScene()->CreateObject("Forgetful").AddComponent<Forgetful>();
    game.SceneState<Tally>().count = 5;
    game.SceneState<Marks>();
    ASSERT_NE(game.Manager<Forgetful>(), nullptr);

    change.run(game);

    EXPECT_EQ(game.ActiveScene()->Name(), "next");
    EXPECT_EQ(game.Manager<Depot>(), nullptr);
    EXPECT_EQ(game.Manager<Forgetful>(), nullptr);
    // The objects go first (their OnDestroy still reads the state), then the state, the last
    // made first.
    EXPECT_EQ(Log(), (std::vector<std::string>{"reader destroyed, tally 5", "marks destroyed",
                                               "tally destroyed at 5"}));
    EXPECT_EQ(game.SceneState<Tally>().count, 0);  // made afresh for the new scene
  }
}

TEST_F(Managers, ALateClearOfAReplacedManagerLeavesTheNewOne) {
  Game game;
  Scene& scene = game.NewScene("yard");
  GameObject& first = scene.CreateObject("First");
  first.AddComponent<Depot>();
  Depot& second = *scene.CreateObject("Second").AddComponent<Depot>();
  ASSERT_EQ(game.Manager<Depot>(), &second);  // the later Awake replaced the first

  scene.DestroyImmediate(first);
  EXPECT_EQ(game.Manager<Depot>(), &second);
  scene.DestroyImmediate(second.gameObject());
  EXPECT_EQ(game.Manager<Depot>(), nullptr);
}

TEST_F(Managers, EachClassHasItsOwnSlot) {
  Game game;
  EXPECT_EQ(game.Manager<Depot>(), nullptr);  // before any slot of the class was used
  Scene& scene = game.NewScene("yard");
  Depot& depot = *scene.CreateObject("Depot").AddComponent<Depot>();
  EXPECT_EQ(game.Manager<Forgetful>(), nullptr);
  EXPECT_EQ(game.Manager<Reader>(), nullptr);
  game.ClearManager(static_cast<const Forgetful*>(nullptr));  // another class's slot: no effect
  EXPECT_EQ(game.Manager<Depot>(), &depot);

  game.SceneState<Tally>().count = 3;
  game.SceneState<Marks>();
  EXPECT_EQ(game.SceneState<Tally>().count, 3);  // made once, then found
}

}  // namespace
}  // namespace hw
