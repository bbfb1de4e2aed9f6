/*
 * Pins down how a scene destroys objects while hooks, sequences and parent changes interfere. The
 * fixture tests share the pattern of building a small tree, destroying part of it and then
 * checking the object count, the handles or the global HookLog that Recorder writes to. Hooked
 * runs a lambda from a chosen hook, which places a change in the middle of a wake or a destroy.
 * DestroyImmediate runs the hooks inside the call, while Destroy is followed by a Frame that
 * carries it out. A Ref serves as the probe for death, since it reads null once its object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/engine/Game.h"
#include "platform/engine/HookRecorder.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

using test::HookLog;
using test::Recorder;
using Lines = std::vector<std::string>;

// Runs a designer-given action from one of its hooks.
class Hooked : public Component {
  HW_COMPONENT_INLINE(Hooked)
 public:
  // Calling an empty std::function throws, so each hook tests its own first. In a live scene
  // AddComponent wakes the component before it returns, so onAwake can only be set in time while
  // the object is still asleep.
  std::function<void(Hooked&)> onAwake, onDisable, onDestroy;
  void Awake() override {
    if (onAwake) onAwake(*this);
  }
  void OnDisable() override {
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Roots holds transforms, so the object is looked up by the address of its transform.
bool IsRoot(const Scene& scene, const GameObject& o) {
  const auto& roots = scene.Roots();
  return std::find(roots.begin(), roots.end(), &o.transform()) != roots.end();
}

class SceneDestroy : public ::testing::Test {
 protected:
  // The log outlives a test, and tearing down the previous Game may still add OnDestroy lines to
  // it, so it is cleared at the start and not at the end.
  void SetUp() override { HookLog().clear(); }
  Game game;
};

TEST_F(SceneDestroy, AwakeThatDestroysALaterObjectOfItsWave) {
  // (the later object's place: a root of a scene load, a sibling under an activated parent)
  for (bool sceneLoad : {true, false}) {
    HookLog().clear();
    // Built apart from the game, the scene stays asleep while the actions are attached; SetScene
    // then starts the wave. The reference taken next stays valid, because moving the unique_ptr
    // does not move the Scene.
    auto built = std::make_unique<Scene>(game, "wave");
    Scene& scene = *built;
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& killer = scene.CreateObject("Killer", sceneLoad ? nullptr : &parent.transform());
    GameObject& victim = scene.CreateObject("Victim", sceneLoad ? nullptr : &parent.transform());
    GameObject& after = scene.CreateObject("After", sceneLoad ? nullptr : &parent.transform());
    victim.AddComponent<Recorder>();
    after.AddComponent<Recorder>();
    Ref<GameObject> victimRef = &victim;
    killer.AddComponent<Hooked>()->onAwake = [&](Hooked& h) { h.scene().DestroyImmediate(victim); };
    // With the parent off, SetScene wakes nothing below it, and turning it on again starts a wave
    // among its children instead.
    if (!sceneLoad) parent.SetActive(false);
    game.SetScene(std::move(built));
    if (!sceneLoad) parent.SetActive(true);
    game.Frame(0.02f);
    EXPECT_FALSE(victimRef) << "scene load " << sceneLoad;
    EXPECT_FALSE(Has(HookLog(), "Victim.Awake")) << "scene load " << sceneLoad;
    EXPECT_TRUE(Has(HookLog(), "After.Start")) << "the rest of the wave runs on";
    // Four objects were made and only Victim is gone.
    EXPECT_EQ(scene.ObjectCount(), 3u);
  }
}

TEST_F(SceneDestroy, HookThatMovesAChildOutOfTheDyingSubtreeKeepsIt) {
  for (const char* hook : {"OnDisable", "OnDestroy"}) {
    Scene& scene = game.NewScene("s");
    // NewScene takes down the scene of the previous round, whose Recorders still log, so the
    // clearing has to come after it.
    HookLog().clear();
    GameObject& truck = scene.CreateObject("Truck");
    GameObject& trail = scene.CreateObject("Trail", &truck.transform());
    scene.CreateObject("Smoke", &trail.transform()).AddComponent<Recorder>();
    Recorder* trailRecorder = trail.AddComponent<Recorder>();
    Hooked* hooked = truck.AddComponent<Hooked>();
    // Runs while the truck is being destroyed, so the set of objects that die with it shrinks
    // midway.
    auto detach = [&](Hooked&) { trail.transform().SetParent(nullptr); };
    (std::string(hook) == "OnDisable" ? hooked->onDisable : hooked->onDestroy) = detach;
    Ref<GameObject> trailRef = &trail;
    game.Frame(0.02f);
    scene.Destroy(truck);
    game.Frame(0.02f);
    ASSERT_TRUE(trailRef) << hook;
    EXPECT_EQ(scene.Find("Trail"), &trail) << hook;
    EXPECT_TRUE(IsRoot(scene, trail)) << hook;
    // In the OnDestroy round the subtree has already been through its disable pass, so Trail has
    // to be enabled again once it is out.
    EXPECT_TRUE(trail.ActiveInHierarchy()) << hook;
    EXPECT_TRUE(trailRecorder->IsActiveAndEnabled()) << hook;
    EXPECT_NE(scene.Find("Trail/Smoke"), nullptr) << hook << ": the trail keeps its own children";
    EXPECT_FALSE(Has(HookLog(), "Trail.OnDestroy")) << hook;
    // Trail and Smoke remain; only Truck is gone.
    EXPECT_EQ(scene.ObjectCount(), 2u) << hook;
    HookLog().clear();
    game.Frame(0.02f);
    EXPECT_TRUE(Has(HookLog(), "Trail.Update")) << hook << ": it runs on as a root";
  }
}

TEST_F(SceneDestroy, ObjectCreatedUnderADyingObjectDiesWithIt) {
  for (const char* hook : {"OnDisable", "OnDestroy"}) {
    for (bool immediate : {false, true}) {
      Scene& scene = game.NewScene("s");
      HookLog().clear();
      GameObject& dying = scene.CreateObject("Dying");
      Ref<GameObject> made;
      Hooked* hooked = dying.AddComponent<Hooked>();
      auto create = [&](Hooked& h) {
        // The parent's own hook is still running here, so the new child joins a subtree whose
        // destroy is already under way.
        GameObject& o = h.scene().CreateObject("Late", &h.transform());
        o.AddComponent<Recorder>();
        made = &o;
      };
      (std::string(hook) == "OnDisable" ? hooked->onDisable : hooked->onDestroy) = create;
      game.Frame(0.02f);
      if (immediate)
        scene.DestroyImmediate(dying);
      else
        scene.Destroy(dying);
      game.Frame(0.02f);
      EXPECT_FALSE(made) << hook << " immediate " << immediate;
      // Not even an OnDestroy is logged: an object that never woke gets no hooks when it dies.
      EXPECT_TRUE(HookLog().empty()) << "the late child never wakes";
      EXPECT_EQ(scene.ObjectCount(), 0u);
      EXPECT_TRUE(scene.Roots().empty());
    }
  }
}

// An object moved or made under one whose destroy has already been carried out (a handle to it
// reads null, its memory waits for the end of the frame) dies with it at once, unwoken when it
// is new: it never keeps a parent that is about to be freed (AddressSanitizer sees the old
// way's read of the freed parent at the next frame).
TEST_F(SceneDestroy, AnObjectMovedOrMadeUnderADestroyedOneDiesWithIt) {
  for (const char* how : {"SetParent", "CreateObject", "Instantiate"}) {
    SCOPED_TRACE(how);
    Scene& scene = game.NewScene("s");
    GameObject& gone = scene.CreateObject("Gone");
    GameObject& piece = scene.CreateObject("Piece");
    GameObject& original = scene.CreateObject("Original");
    original.AddComponent<Recorder>();
    Ref<GameObject> pieceRef = &piece;
    Ref<GameObject> made;
    Hooked* hooked = scene.CreateObject("Mover").AddComponent<Hooked>();
    game.Frame(0.02f);
    HookLog().clear();
    // Taken before the destroy and used only before the next Frame, since the memory behind it is
    // kept just until that frame ends.
    Transform& dead = gone.transform();
    scene.DestroyImmediate(gone);
    const std::string h = how;
    if (h == "SetParent") piece.transform().SetParent(&dead);
    // CreateObject still returns a reference although the object is already destroyed; the Ref
    // made from it reads null.
    if (h == "CreateObject") made = &scene.CreateObject("Late", &dead);
    if (h == "Instantiate") made = &scene.Instantiate(original, &dead);
    (void)hooked;
    if (h == "SetParent") {
      EXPECT_FALSE(pieceRef);
    } else {
      EXPECT_FALSE(made);
      EXPECT_TRUE(pieceRef);
    }
    EXPECT_FALSE(Has(HookLog(), "Original.Awake")) << "a copy made under the dead one never wakes";
    // The first frame frees the dead objects at its end, and the second would touch any link to
    // them that was left behind.
    game.Frame(0.02f);
    game.Frame(0.02f);
    // Of the four objects Gone is destroyed, which leaves 3; SetParent takes Piece along as well,
    // which leaves 2.
    EXPECT_EQ(scene.ObjectCount(), h == "SetParent" ? 2u : 3u);
    for (Transform* root : scene.Roots()) EXPECT_NE(root->gameObject().Name(), "Gone");
  }
}

TEST_F(SceneDestroy, DestroyRunsDisableForTheSubtreeThenDestroyParentsFirst) {
  Scene& scene = game.NewScene("s");
  GameObject& a = scene.CreateObject("A");
  GameObject& b = scene.CreateObject("B", &a.transform());
  // Recorders are added to C, then B, then A, so the expected order can only come from the
  // hierarchy and not from the order of adding.
  scene.CreateObject("C", &b.transform()).AddComponent<Recorder>();
  b.AddComponent<Recorder>();
  a.AddComponent<Recorder>();
  game.Frame(0.02f);
  HookLog().clear();
  scene.DestroyImmediate(a);
  EXPECT_EQ(HookLog(), (Lines{"A.OnDisable", "B.OnDisable", "C.OnDisable", "A.OnDestroy",
                              "B.OnDestroy", "C.OnDestroy"}));
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneDestroy, SequenceMayDestroyItsOwnObject) {
  struct SelfDestroyer : Component {
    HW_COMPONENT_INLINE(SelfDestroyer)
   public:
    int* steps = nullptr;
    int mark = 7;
    Sequence Run(bool wholeObject) {
      // This wait moves the destroy out of StartSequence and into a frame's own sequence step.
      co_await NextFrame{};
      if (wholeObject)
        scene().DestroyImmediate(gameObject());
      else
        gameObject().DestroyComponent(this);
      *steps += mark;  // the component stays readable until the end of the frame
      co_await NextFrame{};
      *steps += 100;  // never: the sequence ends at its wait
    }
  };
  for (bool wholeObject : {true, false}) {
    Scene& scene = game.NewScene("s");
    int steps = 0;
    auto* s = scene.CreateObject("S").AddComponent<SelfDestroyer>();
    s->steps = &steps;
    s->StartSequence(s->Run(wholeObject));
    for (int i = 0; i < 4; ++i) game.Frame(0.02f);
    // 7 is mark added once, after the destroy. A resume past the second wait would give 107, and
    // the four frames leave ample time for it.
    EXPECT_EQ(steps, 7) << "whole object " << wholeObject;
    EXPECT_EQ(game.LiveSequenceCount(), 0u);
    // Destroying only the component leaves its object in the scene.
    EXPECT_EQ(scene.ObjectCount(), wholeObject ? 0u : 1u);
  }
}

#ifndef NDEBUG
TEST(SceneDeathTest, ChangingTheHierarchyDuringAVisitIsForbidden) {
  Game game;
  Scene& scene = game.NewScene("s");
  GameObject& root = scene.CreateObject("Root");
  scene.CreateObject("Child", &root.transform());
  // The statement runs in a child process, so the abort ends that process and this one keeps its
  // scene unchanged.
  EXPECT_DEATH(root.Visit(true,
                          [&](const GameObject&) {
                            scene.CreateObject("More", &root.transform());
                            return true;
                          }),
               "hierarchy changed under a visit");
}
#endif

}  // namespace
}  // namespace hw
