/*
 * Pins down the object model through the order of hook lines in the shared log and through direct
 * queries on scenes, objects and transforms. Most tests build a few named objects, advance the
 * Game with Frame, and compare the log with an exact list. Clearing the log in the middle of a
 * test separates the hooks of the setup from those of the step under test. The last part uses a
 * small class family to check that component lookup follows C++ inheritance, including a class
 * that shares its base's component type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>

#include "platform/engine/Game.h"
#include "platform/engine/HookRecorder.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

using test::HookLog;
using test::Quiet;
using test::Recorder;

// Compares each axis with the tolerance; rotations leave rounding errors that exact equality would
// reject.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

class ObjectModel : public ::testing::Test {
 protected:
  // The log is a function static that outlives each test, so lines left by an earlier one would
  // spoil the exact comparisons.
  void SetUp() override { HookLog().clear(); }
  Game game;
};

TEST_F(ObjectModel, LoadWaveRunsEveryAwakeBeforeAnyStart) {
  auto scene = std::make_unique<Scene>(game, "wave");
  GameObject& a = scene->CreateObject("A");
  a.AddComponent<Quiet>();
  // B is a child of A and C is a root, so the expected order A, B, C is parents before children as
  // well as creation order.
  GameObject& b = scene->CreateObject("B", &a.transform());
  b.AddComponent<Quiet>();
  scene->CreateObject("C").AddComponent<Quiet>();
  EXPECT_TRUE(HookLog().empty()) << "nothing runs before the scene is live";
  game.SetScene(std::move(scene));
  game.Frame(0.016f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"A.Awake", "B.Awake", "C.Awake", "A.Start",
                                                 "B.Start", "C.Start"}));
}

TEST_F(ObjectModel, AwakeSeesTheWholeLoadWaveActive) {
  struct Probe : Component {
    HW_COMPONENT_INLINE(Probe)
   public:
    size_t seen = 0;
    // Queries the scene from inside the first Awake, when the Later object's own turn has not come
    // yet.
    void Awake() override { seen = scene().FindObjectsOfType<Quiet>().size(); }
  };
  auto scene = std::make_unique<Scene>(game, "wave");
  Probe* probe = scene->CreateObject("First").AddComponent<Probe>();
  scene->CreateObject("Later").AddComponent<Quiet>();
  scene->CreateObject("Off").AddComponent<Quiet>();
  // Switched off before the scene goes live, so it is not part of the wave.
  scene->Find("Off")->SetActive(false);
  game.SetScene(std::move(scene));
  // No Frame has run: SetScene itself has already carried out the Awake calls. The count is 1
  // because Later is found and Off is not.
  EXPECT_EQ(probe->seen, 1u) << "later objects of the wave are active, inactive ones are not";
}

TEST_F(ObjectModel, InactiveObjectAwakensWhenFirstActivated) {
  Scene& scene = game.NewScene("s");
  GameObject& parent = scene.CreateObject("Parent");
  parent.SetActive(false);
  GameObject& child = scene.CreateObject("Child", &parent.transform());
  child.AddComponent<Recorder>();
  game.Frame(0.02f);
  EXPECT_TRUE(HookLog().empty()) << "an inactive object runs nothing, not even Awake";
  EXPECT_FALSE(child.ActiveInHierarchy());
  // ActiveSelf is the object's own switch and stays on; ActiveInHierarchy also needs every
  // ancestor to be on.
  EXPECT_TRUE(child.ActiveSelf());

  parent.SetActive(true);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Child.Awake", "Child.OnEnable"}));
  HookLog().clear();
  game.Frame(0.02f);
  // Start was held back until this frame and comes before the first FixedUpdate. A frame of 0.02 s
  // gives one fixed step here.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Child.Start", "Child.FixedUpdate", "Child.Update",
                                                 "Child.LateUpdate"}));
  HookLog().clear();
  // Toggling the parent reaches the child's component although the child's own switch never
  // changes.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Child.OnDisable", "Child.OnEnable"}))
      << "Awake and Start run once";
}

TEST_F(ObjectModel, DisabledComponentRunsNoPerFrameStep) {
  Scene& scene = game.NewScene("s");
  Recorder* r = scene.CreateObject("R").AddComponent<Recorder>();
  game.Frame(0.02f);
  r->SetEnabled(false);
  // Cleared after the disabling, so the OnDisable line does not count against the empty log
  // expected next.
  HookLog().clear();
  game.Frame(0.02f);
  EXPECT_TRUE(HookLog().empty());
  r->SetEnabled(true);
  game.Frame(0.02f);
  EXPECT_EQ(HookLog(),
            (std::vector<std::string>{"R.OnEnable", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
}

TEST_F(ObjectModel, FindersFollowHierarchyOrder) {
  Scene& scene = game.NewScene("s");
  GameObject& root = scene.CreateObject("Root");
  GameObject& a = scene.CreateObject("A", &root.transform());
  GameObject& a1 = scene.CreateObject("A1", &a.transform());
  GameObject& b = scene.CreateObject("B", &root.transform());
  // A1 gets its Recorder before it is switched off, so the finders have a component there to skip
  // or to include.
  for (GameObject* o : {&root, &a, &a1, &b}) o->AddComponent<Recorder>();
  a1.SetActive(false);

  auto names = [](const std::vector<Recorder*>& rs) {
    std::vector<std::string> out;
    for (Recorder* r : rs) out.push_back(r->gameObject().Name());
    return out;
  };
  EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>()),
            (std::vector<std::string>{"Root", "A", "B"}));
  EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>(true)),
            (std::vector<std::string>{"Root", "A", "A1", "B"}));
  // The upward search begins at the object itself. With false, the inactive A1 is passed over and
  // its parent A answers.
  EXPECT_EQ(a1.GetComponentInParent<Recorder>(true), a1.GetComponent<Recorder>());
  EXPECT_EQ(a1.GetComponentInParent<Recorder>(false), a.GetComponent<Recorder>())
      << "an inactive object is skipped unless asked for";
  EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 3u);
  // A path lookup reaches an inactive object, unlike FindObjectsOfType above, which counted three
  // of the four.
  EXPECT_EQ(scene.Find("Root/A/A1"), &a1);
  EXPECT_EQ(scene.Find("Root/C"), nullptr);
  EXPECT_EQ(a1.Path(), "Root/A/A1");
}

TEST_F(ObjectModel, TransformDirectionsAndParenting) {
  Scene& scene = game.NewScene("s");
  GameObject& parent = scene.CreateObject("P");
  GameObject& child = scene.CreateObject("C");
  parent.transform().SetPosition({10, 0, 0});
  // After this turn the parent's local +z points along world +x and its local +x along world -z.
  // The expected positions below all follow from these two axes.
  parent.transform().Rotate({0, 1, 0}, 90.0f);
  EXPECT_TRUE(Near(parent.transform().Forward(), {1, 0, 0})) << "+90 about +y turns +z to +x";
  EXPECT_TRUE(Near(parent.transform().Right(), {0, 0, -1}));

  child.transform().SetPosition({10, 0, 5});
  child.transform().SetParent(&parent.transform(), true);
  EXPECT_TRUE(Near(child.transform().Position(), {10, 0, 5})) << "keeps its world placement";
  // The world offset from the parent is (0, 0, 5). Local +x is world -z, so that offset reads as x
  // = -5 in the parent's space.
  EXPECT_TRUE(Near(child.transform().LocalPosition(), {-5, 0, 0}));

  GameObject& other = scene.CreateObject("O");
  other.transform().SetLocalPosition({0, 0, 2});
  other.transform().SetParent(&parent.transform(), false);
  // Two units along the parent's local +z become two along world +x, from 10 to 12.
  EXPECT_TRUE(Near(other.transform().Position(), {12, 0, 0})) << "keeps its local placement";

  parent.transform().SetPosition({0, 0, 0});
  // The local offset (-5, 0, 0) is kept when the parent moves, and it still maps to (0, 0, 5) from
  // the new origin.
  EXPECT_TRUE(Near(child.transform().Position(), {0, 0, 5}));

  child.transform().LookAt({0, 0, -10});
  EXPECT_TRUE(Near(child.transform().Forward(), {0, 0, -1}));
  child.transform().SetUp({1, 0, 0});
  EXPECT_TRUE(Near(child.transform().Up(), {1, 0, 0}));
  // The axis is the world's +z, about which +90 degrees carries +x to +y. The child's own axes
  // have been turned by now, so the space argument matters.
  child.transform().Rotate({0, 0, 1}, 90.0f, Space::World);
  EXPECT_TRUE(Near(child.transform().Up(), {0, 1, 0}));
}

TEST_F(ObjectModel, DestroyWaitsForTheEndOfTheFrame) {
  struct Killer : Component {
    HW_COMPONENT_INLINE(Killer)
   public:
    GameObject* victim = nullptr;
    void Update() override {
      if (victim) scene().Destroy(*victim);
      // Cleared so that a later Update does not ask again for an object that is gone.
      victim = nullptr;
    }
  };
  Scene& scene = game.NewScene("s");
  GameObject& victim = scene.CreateObject("V");
  scene.CreateObject("VChild", &victim.transform()).AddComponent<Recorder>();
  victim.AddComponent<Recorder>();
  scene.CreateObject("K").AddComponent<Killer>()->victim = &victim;
  game.Frame(0.02f);
  const auto& log = HookLog();
  // The iterators point into the shared log itself, so no hook may run between here and the last
  // use of firstDestroy.
  auto firstDestroy = std::find(log.begin(), log.end(), "V.OnDisable");
  ASSERT_NE(firstDestroy, log.end());
  // Searches just the lines before the first OnDisable; reaching the end of that range would mean
  // LateUpdate was missed.
  EXPECT_NE(std::find(log.begin(), firstDestroy, "V.LateUpdate"), firstDestroy)
      << "the victim finishes the frame";
  EXPECT_NE(std::find(log.begin(), log.end(), "VChild.OnDestroy"), log.end());
  EXPECT_EQ(scene.Find("V"), nullptr);
  // The child went with its parent, which leaves K.
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(ObjectModel, SceneChangeHappensBetweenFrames) {
  // LoadScene passes its name to this builder. The object is named after the scene, so the log
  // shows which scene a hook came from.
  game.SetSceneSource([](Game& g, const std::string& name) {
    auto s = std::make_unique<Scene>(g, name);
    s->CreateObject(name + "Obj").AddComponent<Recorder>();
    return s;
  });
  game.NewScene("first").CreateObject("Old").AddComponent<Recorder>();
  ASSERT_TRUE(game.LoadScene("second"));
  EXPECT_EQ(game.ActiveScene()->Name(), "first") << "applied at the start of the next frame";
  // Drops the hooks Old ran when it was created, so index 0 is the first line of the change.
  HookLog().clear();
  game.Frame(0.02f);
  EXPECT_EQ(game.ActiveScene()->Name(), "second");
  // Stops the test before the indexing below could read past the end of a short log.
  ASSERT_GE(HookLog().size(), 4u);
  EXPECT_EQ(HookLog()[0], "Old.OnDisable");
  EXPECT_EQ(HookLog()[1], "Old.OnDestroy");
  EXPECT_EQ(HookLog()[2], "secondObj.Awake");
}

// A family of component classes for the finders: a base with its own type, two classes below it
// with their own types (one final), one below without (it shares its base's type), and a
// mix-in interface that is no component.
struct Tagged {
  // The virtual destructor makes the type polymorphic, which dynamic_cast needs to get from a
  // Tagged pointer to the Component of the same object.
  virtual ~Tagged() = default;
};
class Vehicle : public Component {
  HW_COMPONENT_INLINE(Vehicle)
};
class Truck : public Vehicle, public Tagged {
  HW_COMPONENT_INLINE(Truck)
};
class Bike final : public Vehicle {
  HW_COMPONENT_INLINE(Bike)
};
class Tractor : public Truck {};  // no type of its own: it reads as a Truck

TEST_F(ObjectModel, FindersMatchTheClassAndItsBases) {
  Scene& scene = game.NewScene("s");
  GameObject& o = scene.CreateObject("O");
  Component* quiet = o.AddComponent<Quiet>();
  Component* truck = o.AddComponent<Truck>();
  Component* bike = o.AddComponent<Bike>();
  Component* tractor = o.AddComponent<Tractor>();
  // Takes auto because the results may be vectors of Tagged pointers, which are no components. The
  // cast brings every result to Component pointers that can be compared with the ones stored
  // above.
  auto names = [&](auto found) {
    std::vector<Component*> out;
    for (auto* c : found) out.push_back(dynamic_cast<Component*>(c));
    return out;
  };
  // Twice: the first query of a pair of classes learns the answer, the second reads it back.
  for (int round = 0; round < 2; ++round) {
    // The first match in the order of adding wins: Quiet is no Vehicle, so the answer is the
    // Truck.
    EXPECT_EQ(o.GetComponent<Vehicle>(), truck) << round;
    EXPECT_EQ(o.GetComponent<Bike>(), bike);
    // Truck and Tractor share a component type, yet asking for the derived class must not return
    // the plain Truck added before it.
    EXPECT_EQ(o.GetComponent<Tractor>(), tractor);
    // The Tagged base may lie at another address than the Component base, so the expected pointer
    // is cast as well.
    EXPECT_EQ(o.GetComponent<Tagged>(), dynamic_cast<Tagged*>(truck));
    EXPECT_EQ(o.GetComponent<Component>(), quiet);
    EXPECT_EQ(names(o.GetComponentsInChildren<Vehicle>()),
              (std::vector<Component*>{truck, bike, tractor}));
    EXPECT_EQ(names(o.GetComponentsInChildren<Truck>()), (std::vector<Component*>{truck, tractor}));
    EXPECT_EQ(names(o.GetComponentsInChildren<Tagged>()),
              (std::vector<Component*>{truck, tractor}));
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  }
  o.DestroyComponent(truck);
  game.Frame(0.02f);
  EXPECT_EQ(o.GetComponent<Vehicle>(), bike) << "a destroyed component is not found";
  // With the Truck gone, the Tractor is the next object that is a Truck.
  EXPECT_EQ(o.GetComponent<Truck>(), tractor);
}

}  // namespace
}  // namespace hw
