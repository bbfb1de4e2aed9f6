/*
 * Checks how the game's shared values load, save, notify and reset. The values are assets of the
 * world, while static calls such as Cash::SetValue reach them through the current scene's
 * GameResourceManager, so a scene with that manager must come first. A write changes the value in
 * memory, saves it if it has a key, and calls its listeners. Entering another scene loads the
 * values again without notifying, and the old scene's listeners are dropped. The closing tests
 * cover flags stored as integers and a ground renderer that follows a material value.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Values.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

// Records what a value's listeners hear; registers with Bind so it can be removed.
struct Ear {
  std::vector<int> heard;
  void On(int v) { heard.push_back(v); }
};

// One scene holding just the value manager.
// Built before it goes live, so the manager's creation step sees its fields.
Scene& ValueScene(SpineWorld& w, const std::string& name = "values") {
  auto s = std::make_unique<Scene>(w.game, name);
  test::AddValueManager(s->CreateObject("Managers"), w.assets);
  return w.game.SetScene(std::move(s));
}

TEST(GameResource, WritingTheSameValueStillSavesAndNotifies) {
  struct Case {
    const char* key;  // nullptr: the value is not stored
    void (*set)(int);
    void (*reg)(Event<int>::Callback);
  };
  // The static functions of the three values share their signatures, so plain function pointers
  // let one loop drive them all.
  const Case cases[] = {
      {"PlayerMoney", &Cash::SetValue, &Cash::Register},
      {nullptr, &Woods::SetValue, &Woods::Register},
      {nullptr, &Bricks::SetValue, &Bricks::Register},
  };
  for (const Case& c : cases) {
    SpineWorld w;
    ValueScene(w);
    Ear ear;
    c.reg(Bind(&ear, &Ear::On));
    c.set(7);
    // Taken after the first write, so the comparison below counts only the repeated one.
    const int writes = w.Prefs().writes;
    c.set(7);
    EXPECT_EQ(ear.heard, (std::vector<int>{7, 7})) << (c.key ? c.key : "unstored");
    if (c.key) {
      EXPECT_EQ(w.Prefs().writes, writes + 1) << c.key;
      EXPECT_EQ(w.Prefs().GetInt(c.key), 7);
    } else {
      EXPECT_EQ(w.Prefs().writes, writes) << "a counter is never stored";
    }
  }
  // The real level number saves on every write too (it has no listeners of its own).
  SpineWorld w;
  ValueScene(w);
  RealLevelNumber::SetValue(1);
  RealLevelNumber::SetValue(1);
  // Two equal writes count as two saves; the world is new and loading saves nothing, so the count
  // starts from 0.
  EXPECT_EQ(w.Prefs().writes, 2);
  EXPECT_EQ(w.Prefs().GetInt("RLN"), 1);
}

TEST(GameResource, RegisteringTwiceCallsTwiceAndOneUnregistrationLeavesOne) {
  SpineWorld w;
  ValueScene(w);
  Ear a, b;
  Cash::Register(Bind(&a, &Ear::On));
  Cash::Register(Bind(&b, &Ear::On));
  Cash::Register(Bind(&a, &Ear::On));
  Cash::SetValue(1);
  // Removes one of a's two registrations. Write 1 reached a twice, write 2 reaches it once, and
  // after the next removal write 3 reaches only b.
  Cash::UnRegister(Bind(&a, &Ear::On));
  Cash::SetValue(2);
  Cash::UnRegister(Bind(&a, &Ear::On));
  Cash::UnRegister(Bind(&a, &Ear::On));  // not registered any more: nothing happens
  Cash::SetValue(3);
  EXPECT_EQ(a.heard, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(b.heard, (std::vector<int>{1, 2, 3}));
}

TEST(GameResource, LoadingReadsTheStoreOrTheDefaultAndNotifiesNobody) {
  SpineWorld w;
  // Defaults and stored numbers must be in place before the scene is made, because the load reads
  // them then. The stored 4 has to win over the default 1.
  w.assets.cash->defaultValue = 25;
  w.assets.realLevelNumber->defaultValue = 1;
  w.Prefs().SetInt("RLN", 4);
  Ear money, level;
  // Registered on the asset itself: without a scene there is no manager for the static Register to
  // go through.
  w.assets.cash->RegisterListener(Bind(&money, &Ear::On));
  w.assets.realLevelNumber->RegisterListener(Bind(&level, &Ear::On));
  const int writes = w.Prefs().writes;
  ValueScene(w);
  EXPECT_EQ(Cash::Value(), 25) << "nothing stored under PlayerMoney: the asset's default";
  EXPECT_EQ(RealLevelNumber::Value(), 4);
  EXPECT_TRUE(money.heard.empty());
  EXPECT_TRUE(level.heard.empty());
  EXPECT_EQ(w.Prefs().writes, writes) << "loading saves nothing";
  EXPECT_FALSE(w.Prefs().HasKey("PlayerMoney"));
}

TEST(GameResource, ASceneChangeResetsTheCountersAndKeepsMoneyLevelAndSpecs) {
  SpineWorld w;
  w.assets.woods->defaultValue = 0;
  // A default other than 0 shows that a reset returns to the asset's default and does not merely
  // clear the counter: 8 must become 2.
  w.assets.stones->defaultValue = 2;
  w.Prefs().SetInt("RLN", 2);
  ValueScene(w, "first");
  Ear stale;
  Woods::Register(Bind(&stale, &Ear::On));
  Cash::Register(Bind(&stale, &Ear::On));
  Woods::SetValue(9);
  Stones::SetValue(8);
  WoodPlanks::SetValue(7);
  Bricks::SetValue(6);
  Cash::SetValue(40);
  TruckSpecs::SetBladesPower(1);
  // The writes to Woods and Cash above were heard; emptying the list leaves only calls made after
  // the scene change to be seen.
  stale.heard.clear();

  ValueScene(w, "second");
  EXPECT_EQ(Woods::Value(), 0);
  EXPECT_EQ(Stones::Value(), 2);
  EXPECT_EQ(WoodPlanks::Value(), 0);
  EXPECT_EQ(Bricks::Value(), 0);
  EXPECT_EQ(Cash::Value(), 40);
  EXPECT_EQ(RealLevelNumber::Value(), 2);
  EXPECT_EQ(LevelNumber::Value(), 2);
  // The level number is still 2 in the second scene, so the same stored record is loaded again.
  EXPECT_EQ(TruckSpecs::BladesPower(), 1);

  // Listeners of the unloaded scene are gone: writes in the new scene reach none of them.
  Woods::SetValue(1);
  Cash::SetValue(41);
  EXPECT_TRUE(stale.heard.empty());
  EXPECT_EQ(w.assets.woods->ListenerCount(), 0u);
}

// A component that listens to the money from its first frame on.
class MoneyEar : public Component {
  HW_COMPONENT_INLINE(MoneyEar)
 public:
  // Registration waits for Start, so a write made before the object's first frame is not heard.
  // Nothing here unregisters: the listener has to go when the component is destroyed.
  void Start() override { Cash::Register(Bind(this, &MoneyEar::On)); }
  void On(int v) { heard->push_back(gameObject().Name() + "=" + std::to_string(v)); }
  // Owned by the test and shared by both ears, which puts their calls in one ordered list; it must
  // be set before the first write.
  std::vector<std::string>* heard = nullptr;
};

TEST(GameResource, AListenerWhoseComponentIsDestroyedIsNeverCalledAgain) {
  SpineWorld w;
  Scene& scene = ValueScene(w);
  std::vector<std::string> heard;
  for (const char* name : {"Left", "Right"})
    scene.CreateObject(name).AddComponent<MoneyEar>()->heard = &heard;
  // Runs Start on both components; without this frame the write of 1 would find no listeners.
  w.game.Frame(0.02f);
  Cash::SetValue(1);
  scene.Destroy(*scene.Find("Left"));
  w.game.Frame(0.02f);  // the object and its component are freed here
  Cash::SetValue(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Left=1", "Right=1", "Right=2"}));
  EXPECT_EQ(w.assets.cash->ListenerCount(), 1u);
}

TEST(GameResource, LevelNumberKeepsTheLevelBeingPlayedUntilTheNextScene) {
  SpineWorld w;
  w.Prefs().SetInt("RLN", 3);
  ValueScene(w, "a");
  EXPECT_EQ(LevelNumber::Value(), 3) << "a level scene started directly reads the stored number";
  // LevelNumber is a copy taken when a scene loads. This write stores 4 at once but leaves the
  // copy at 3 until scene "b" loads.
  RealLevelNumber::SetValue(4);
  EXPECT_EQ(LevelNumber::Value(), 3);
  EXPECT_EQ(w.Prefs().GetInt("RLN"), 4);
  ValueScene(w, "b");
  EXPECT_EQ(LevelNumber::Value(), 4);
}

TEST(GameResource, TheManagerLoadsInFieldOrderAndSkipsUnassignedFields) {
  SpineWorld w;
  auto& manager = *ValueScene(w).FindObjectOfType<GameResourceManager>();
  // The order matters to anyone adding a field: levelNumber loads before realLevelNumber, so it
  // cannot count on that value having been loaded already, while truckSpecs, whose key depends on
  // the level, comes after both.
  const std::vector<GameResource*> expected = {w.assets.bricks,
                                               w.assets.cash,
                                               w.assets.groundMaterial,
                                               w.assets.levelNumber,
                                               w.assets.realLevelNumber,
                                               w.assets.stones,
                                               w.assets.truckSpecs,
                                               w.assets.woodPlanks,
                                               w.assets.woods};
  EXPECT_EQ(manager.DataSources(), expected);

  Scene& bare = w.game.NewScene("bare");
  // The scene is already live, so the manager's creation step runs inside AddComponent, with its
  // fields still null.
  auto* few = bare.CreateObject("M").AddComponent<GameResourceManager>();
  EXPECT_TRUE(few->DataSources().empty()) << "nothing assigned, nothing loaded";
  EXPECT_THROW(Cash::Value(), std::logic_error) << "the manager holds no cash value";
}

TEST(GameResource, ClassLevelOperationsWithoutAManagerNameWhatIsMissing) {
  SpineWorld w;
  w.game.NewScene("empty");
  // Caught by hand because EXPECT_THROW does not give access to the message, which must name both
  // the value and the missing manager.
  try {
    Cash::SetValue(3);
    FAIL() << "expected a failure";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Cash"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("GameResourceManager"), std::string::npos) << e.what();
  }
  EXPECT_THROW(Woods::Value(), std::logic_error);
  EXPECT_THROW(TruckSpecs::TrailersCount(), std::logic_error);
}

TEST(GameResource, ARefusedWriteIsLoggedAndTheValueStaysInMemory) {
  SpineWorld w;
  ValueScene(w);
  w.Prefs().failWrites = true;
  Ear ear;
  Cash::Register(Bind(&ear, &Ear::On));
  Cash::SetValue(12);
  EXPECT_EQ(Cash::Value(), 12);
  EXPECT_EQ(ear.heard, (std::vector<int>{12}));
  // An ASSERT, since the next line indexes the first entry.
  ASSERT_EQ(w.GetLog().lines.size(), 1u);
  EXPECT_NE(w.GetLog().lines[0].find("PlayerMoney"), std::string::npos) << w.GetLog().lines[0];
}

TEST(PrefFlags, OnlyAStoredOneReadsTrue) {
  struct Case {
    const char* stored;  // nullptr: absent
    bool defaultValue;
    bool expected;
  };
  // The default counts only when nothing is stored: a stored 2 or -1 reads false even with a
  // default of true.
  const Case cases[] = {
      {"1", false, true},  {"1", true, true},       {"0", false, false},
      {"0", true, false},  {"2", false, false},     {"2", true, false},
      {"-1", true, false}, {nullptr, false, false}, {nullptr, true, true},
  };
  for (const Case& c : cases) {
    MemoryPrefStore prefs;
    if (c.stored) prefs.SetInt("flag", std::stoi(c.stored));
    EXPECT_EQ(PrefFlags::GetBool(prefs, "flag", c.defaultValue), c.expected)
        << "stored " << (c.stored ? c.stored : "nothing") << ", default " << c.defaultValue;
  }
  MemoryPrefStore prefs;
  EXPECT_FALSE(PrefFlags::GetBool(prefs, "absent")) << "the default default is false";
  EXPECT_TRUE(PrefFlags::SetBool(prefs, "t", true));
  EXPECT_TRUE(PrefFlags::SetBool(prefs, "f", false));
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(prefs.GetInt("t", -1), 1);
  EXPECT_EQ(prefs.GetInt("f", -1), 0);
  prefs.failWrites = true;
  EXPECT_FALSE(PrefFlags::SetBool(prefs, "t", false)) << "a refused write is reported";
  EXPECT_FALSE(PrefFlags::GetBool(prefs, "t")) << "and reads back as written, never the old value";
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

TEST(GroundMaterialManager, FollowsWritesButKeepsTheDesignedMaterialAtStart) {
  Game game;
  test::SpineAssets a = test::AddSpineAssets(game);
  auto* grass = test::AddAsset<Material>(game, "Grass");
  auto* sand = test::AddAsset<Material>(game, "Sand");
  auto* designed = test::AddAsset<Material>(game, "Designed");
  // Grass is the value's default and differs from the renderer's own material, so applying the
  // value at start would show up as Grass.
  a.groundMaterial->defaultValue = grass;

  Scene& scene = game.NewScene("level");
  test::AddValueManager(scene.CreateObject("Managers"), a);
  GameObject& ground = scene.CreateObject("Ground");
  auto* renderer = ground.AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(designed);
  ground.AddComponent<GroundMaterialManager>();
  game.Frame(0.02f);
  EXPECT_EQ(renderer->SharedMaterial(), designed) << "the current value is not applied at start";

  // No frame runs between this write and the check: the renderer must change within the write
  // itself.
  GroundMaterial::SetValue(sand);
  EXPECT_EQ(renderer->SharedMaterial(), sand);
}

}  // namespace
}  // namespace hw
