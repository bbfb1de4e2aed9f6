#pragma once
#include "fields/ResourcesAreaData.h"
#include "platform/engine/ComponentType.h"
#include "tutorials/TutorialBase.h"

namespace hw {

// Break rocks for stone: points at the scene's rock area until the truck holds kEnoughStones
// stones, or holds some and is full. Other tutorials run it nested whenever the truck lacks
// stone. Without a rock area (or its point) it cannot run. Done flag: "MineRocksTutorial".
class MineRocksTutorial : public TutorialBase {
  HW_COMPONENT(MineRocksTutorial)
 public:
  static constexpr int kEnoughStones = 20;

  void Start() override;
  Sequence TutorialProcess() override;

 protected:
  std::string PrefsKey() const override { return "MineRocksTutorial"; }
  bool CanRun() const override;

 private:
  bool GoalMet() const;

  Ref<RocksAreaData> rocksAreaData;  // the first rock area of the scene
};

}  // namespace hw
