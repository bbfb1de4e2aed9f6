#pragma once
// A small level for the tutorial framework's tests: the value manager, a truck (a CarriageData
// without trailers) with its tutorialArrowPos "Truck/ArrowPoint", and "Tutorials" holding the
// manager, the arrow (an Animator), the guide line ("GuideLine/Line", a renderer with a shared
// material) and the test tutorials that `build` places. Scenes come from a scene source, so a
// level can be left and entered again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "support/SpineFixture.h"
#include "truck/Cargo.h"
#include "tutorials/Tutorial.h"

namespace hw::test {

// A tutorial of the tests: points at `target` until `goalMet`, first running `prerequisite`
// nested while `needsPrerequisite`. Every start and end goes to `journal` as "start:KEY" and
// "end:KEY".
class StepTutorial : public TutorialBase {
  HW_COMPONENT_INLINE(StepTutorial)
 public:
  Sequence TutorialProcess() override {
    const EndOfFrame endOfFrame;
    Note("start:");
    if (needsPrerequisite) co_await RunNested(prerequisite.get());
    nestedAtOnce = NestedEndedAtOnce();
    ShowArrow();
    while (!goalMet) {
      pointed = PointAt(target.get());
      co_await endOfFrame;
    }
    HidePointer();
    Note("end:");
  }

  // the base's protected operations, for the geometry tests
  using TutorialBase::ArrowOnTarget;
  using TutorialBase::ArrowPointToTarget;
  using TutorialBase::HidePointer;
  bool CanRun() const override { return runnable && TutorialBase::CanRun(); }

  std::string key;
  bool runnable = true;
  bool goalMet = false;
  bool needsPrerequisite = false;
  bool nestedAtOnce = false;
  bool pointed = false;
  Ref<StepTutorial> prerequisite;
  Ref<GameObject> target;
  std::vector<std::string>* journal = nullptr;

 protected:
  std::string PrefsKey() const override { return key; }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(what + key);
  }
};

struct TutorialWorld {
  Game game;
  SpineAssets assets;
  Material* dashMaterial = nullptr;
  std::vector<std::string> journal;
  // Adds the tutorials of a fresh level (below `tutorials`, the manager's object).
  std::function<void(Scene&, GameObject& tutorials, TutorialWorld&)> build;
  int levelsBuilt = 0;

  explicit TutorialWorld(std::function<void(Scene&, GameObject&, TutorialWorld&)> b)
      : build(std::move(b)) {
    assets = AddSpineAssets(game);
    assets.truckSpecs->defaultValue = {0, 1, 0};
    dashMaterial = AddAsset<Material>(game, "Dash");
    dashMaterial->textureTiling = {0.5f, 1.0f};
    game.SetSceneSource([this](Game& g, const std::string& name) { return Level(g, name); });
  }

  std::unique_ptr<Scene> Level(Game& g, const std::string& name) {
    ++levelsBuilt;
    auto s = std::make_unique<Scene>(g, name);
    AddValueManager(s->CreateObject("Managers"), assets);
    GameObject& truck = s->CreateObject("Truck");
    auto* carriage = truck.AddComponent<CarriageData>();
    GameObject& point = s->CreateObject("ArrowPoint", &truck.transform());
    point.transform().SetLocalPosition({0, 2.5f, 0});
    carriage->tutorialArrowPos = &point;
    GameObject& target = s->CreateObject("Target");
    target.transform().SetPosition({10, 1, 20});

    GameObject& tutorials = s->CreateObject("Tutorials");
    auto* manager = tutorials.AddComponent<TutorialManager>();
    GameObject& arrow = s->CreateObject("Arrow", &tutorials.transform());
    arrow.AddComponent<Animator>();
    arrow.SetActive(false);
    manager->tutorialArrow = &arrow;
    GameObject& guide = s->CreateObject("GuideLine", &tutorials.transform());
    guide.transform().SetLocalPosition(TutorialBase::kHiddenGuidePosition);
    GameObject& line = s->CreateObject("Line", &guide.transform());
    line.AddComponent<MeshRenderer>()->material = dashMaterial;
    build(*s, tutorials, *this);
    return s;
  }

  // A test tutorial on `object`, wired to the arrow and guide line of its scene.
  StepTutorial& Add(GameObject& object, const std::string& key) {
    Scene& s = object.GetScene();
    auto* t = object.AddComponent<StepTutorial>();
    t->key = key;
    t->journal = &journal;
    t->arrowTransform = &s.Find("Tutorials/Arrow")->transform();
    t->dashTransform = &s.Find("Tutorials/GuideLine")->transform();
    t->target = s.Find("Target");
    return *t;
  }

  // Loads a fresh level at the next frame and runs that frame.
  void Enter(const std::string& name = "level") {
    game.LoadScene(name);
    game.Frame(0.02f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game.Frame(0.02f);
  }
  Scene& Level() const { return *game.ActiveScene(); }
  GameObject& Find(const std::string& path) const { return *Level().Find(path); }
  StepTutorial& Tutorial(const std::string& key) const {
    for (StepTutorial* t : Level().FindObjectsOfType<StepTutorial>(true))
      if (t->key == key) return *t;
    throw std::logic_error("no tutorial " + key);
  }
  TutorialManager& Manager() const { return *Find("Tutorials").GetComponent<TutorialManager>(); }
  MemoryPrefStore& Prefs() { return static_cast<MemoryPrefStore&>(game.Prefs()); }
  bool Stored(const std::string& key) { return Prefs().HasKey(key); }
};

}  // namespace hw::test
