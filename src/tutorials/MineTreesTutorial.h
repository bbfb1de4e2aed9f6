#pragma once
#include "fields/ResourcesAreaData.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/TutorialBase.h"

namespace hw {

// Cut trees until the truck is full: points at the jungle area marked choosedForTutorial until
// the truck holds wood and has refused a piece (HasSpace false). Other tutorials run it nested
// whenever the truck lacks wood. Done flag: "MineTreesTutorial".
//
// Before the first frame it logs ">>>>>>>> jungleNull" without a marked jungle and
// ">>>>>>>> carriageNull" without a truck. Without a marked jungle (or its point) it cannot
// run: the manager passes it over unstored, and a nested run waits without pointing.
class MineTreesTutorial : public TutorialBase {
  HW_COMPONENT(MineTreesTutorial)
 public:
  static constexpr const char* kJungleNull = ">>>>>>>> jungleNull";
  static constexpr const char* kCarriageNull = ">>>>>>>> carriageNull";

  void Start() override;
  Sequence TutorialProcess() override;

  JungleData* Jungle() const { return jungleData.get(); }

 protected:
  std::string PrefsKey() const override { return "MineTreesTutorial"; }
  bool CanRun() const override;

 private:
  bool GoalMet() const;  // wood on board and no space left

  Ref<JungleData> jungleData;  // the first jungle area marked choosedForTutorial
};

}  // namespace hw
