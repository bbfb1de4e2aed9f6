#pragma once
#include "platform/engine/ComponentType.h"
#include "tutorials/TutorialBase.h"

namespace hw {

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
