#pragma once
// The tutorial framework: the base of every tutorial (TutorialBase), the manager that runs a
// level's tutorials in turn and the debug target tutorial.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/render/MeshRenderer.h"
#include "truck/Cargo.h"

namespace hw {

// One scripted step of guidance: a sequence that points the 3D arrow and the dashed guide line
// at the next target until its goal is met. A tutorial that has finished once under the
// tutorial manager is stored as done under PrefsKey (flag encoding of PrefFlags) and never runs
// again, in any level; one whose level is left mid-run stays not done and starts afresh in the
// next level that has it.
//
// A concrete tutorial:
//   - returns its class name from PrefsKey;
//   - extends Start (TutorialBase::Start first) to find its targets;
//   - extends CanRun (TutorialBase::CanRun() and its own objects) with every object it uses,
//     so that the manager passes it over, unstored, where one is missing;
//   - writes TutorialProcess around one EndOfFrame it reuses: ShowArrow, then each frame
//     PointAt the target's tutorialArrowPos and wait to the end of the frame until the goal is
//     met, then HidePointer. A prerequisite missing at the start runs another tutorial's
//     TutorialProcess nested (RunNested), which writes no done flag.
// A nested run bypasses the other tutorial's CanRun, so TutorialProcess never reads through a
// missing object: PointAt with a missing target points at nothing, and the sequence waits frame
// by frame until its goal is met. Every found object is a Ref tested before use: an exception
// escaping TutorialProcess (a nested one reaches its caller) ends the run unstored and, with
// `done` never called, stops the level's chain; the engine logs it.
class TutorialBase : public Component {
 public:
  static constexpr float kGuideHeight = 2.0f;       // the guide line's height over the ground
  static constexpr float kGuideMeshLength = 10.0f;  // its mesh's length along z at scale 1
  static inline const glm::vec3 kHiddenGuidePosition{0.0f, -300.0f, 0.0f};  // local

  void Reflect(Fields& fields) override;
  // Before the first frame: finds the carriage, the arrow's state machine and the guide line's
  // renderer. Concrete tutorials extend it.
  void Start() override;

  // The tutorial's sequence; public so that other tutorials run it nested.
  virtual Sequence TutorialProcess() = 0;

  // The manager's run: when the tutorial is not done and CanRun, starts a sequence that runs
  // TutorialProcess, stores the done flag when it ends and then calls `done`; otherwise calls
  // `done` at once. `done` may be empty.
  void Play(std::function<void()> done);

  // queries
  bool IsDone() const;  // the stored flag; false when absent
  // CanRun, for a tutorial that runs this one nested and so needs its objects too.
  bool Runnable() const { return CanRun(); }
  CarriageData* carriage() const { return carriage_.get(); }
  Animator* arrowAnimator() const { return arrowAnimator_.get(); }

  // designer-set
  Ref<Transform> arrowTransform;  // the 3D arrow over the target
  Ref<Transform> dashTransform;   // the dashed guide line from the truck to the target

 protected:
  // in slot order, after TutorialProcess
  virtual std::string PrefsKey() const = 0;  // the class name
  // The base needs the carriage with its tutorialArrowPos, the arrow with its state machine
  // ("TopDown") and the guide line with its renderer.
  virtual bool CanRun() const;

  void SetIsDone(bool done);  // a refused write is logged; the tutorial then runs again later

  // the pointer
  // The arrow hovers at `target`, upright, with "TopDown" set.
  void ArrowOnTarget(const glm::vec3& target);
  // The guide line lies from `center` to `target` at kGuideHeight, as long as their distance,
  // its dashes tiled along it to keep their size (on the shared material: every user of it
  // changes). Where the two points meet on the ground it keeps its turn and hides instead.
  void ArrowPointToTarget(const glm::vec3& center, const glm::vec3& target);
  void ShowArrow();    // the arrow's object active
  void HideArrow();    // the arrow's object inactive; the guide line stays where it is
  void HidePointer();  // the arrow inactive, the guide line at kHiddenGuidePosition
  // One frame's pointing at `targetPoint` (a tutorialArrowPos): ArrowOnTarget at its world
  // position, then ArrowPointToTarget from the carriage's tutorialArrowPos. False, pointing at
  // nothing, when the target or the carriage's point is missing. The caller waits the frame.
  bool PointAt(const GameObject* targetPoint);
  bool PointAtPosition(const glm::vec3& target);  // the same at a world position

  // Runs `other`'s TutorialProcess nested (nothing when it is missing); the caller resumes
  // where it ends. NestedEndedAtOnce then tells whether it ended in the frame it started, so a
  // caller that loops on it can wait a frame instead of spinning inside one.
  Sequence RunNested(TutorialBase* other);
  bool NestedEndedAtOnce() const { return nestedEndedAtOnce_; }

 private:
  Sequence _TutorialProcess(std::function<void()> done);

  Ref<MeshRenderer> dash;
  Ref<Animator> arrowAnimator_;
  Ref<CarriageData> carriage_;
  bool nestedEndedAtOnce_ = false;
};

// Runs a level's tutorials one after another: the TutorialBase components on its own object
// and on its active descendants, in hierarchy order (the object itself, then its children
// depth first, in sibling order), which is the order of play.
//
// Its sequence starts before the manager's first frame and waits to the end of that frame, by
// when every tutorial present at load has found its targets; then it hides `tutorialArrow`
// and offers the tutorials in order. A tutorial already done, or whose CanRun is false when it
// is offered, is passed over at once, within the same call, and the next one is offered (and
// may start) in the same frame; a tutorial that runs holds the chain until its sequence ends.
// After the last one the chain stops for the level. With `disabled` nothing runs.
class TutorialManager : public Component {
  HW_COMPONENT(TutorialManager)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;

  // The tutorials in the order of play, filled when the chain starts.
  const std::vector<Ref<TutorialBase>>& Tutorials() const { return tutorials; }
  int CurrentIndex() const { return current; }  // the entry last offered; -1 before the first

  // designer-set
  bool disabled = false;
  Ref<GameObject> tutorialArrow;  // hidden when the chain starts

 private:
  Sequence Run();
  void StartTutorial(int tutorialIndex);

  std::vector<Ref<TutorialBase>> tutorials;
  int current = -1;
};

// The tutorial manager of the first level; it adds nothing.
class TutorialManagerLevel1 : public TutorialManager {
  HW_COMPONENT(TutorialManagerLevel1)
};

// A tutorial for trying the pointer out in a scene: it points at `target` until the truck's
// tutorialArrowPos comes within `reachDistance` of it on the ground. No shipped level carries
// it; its done flag is "DebugTargetTutorial".
class DebugTargetTutorial : public TutorialBase {
  HW_COMPONENT(DebugTargetTutorial)
 public:
  void Reflect(Fields& fields) override;
  Sequence TutorialProcess() override;

  // designer-set
  Ref<GameObject> target;
  float reachDistance = 4.0f;

 protected:
  std::string PrefsKey() const override { return "DebugTargetTutorial"; }
  bool CanRun() const override;

 private:
  bool Reached() const;
};

}  // namespace hw
