#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/TutorialBase.h"

namespace hw {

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

}  // namespace hw
