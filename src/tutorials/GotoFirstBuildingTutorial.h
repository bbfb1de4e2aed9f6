#pragma once
#include "buildings/Building.h"
#include "platform/engine/ComponentType.h"
#include "platform/render/VirtualCamera.h"
#include "tutorials/MineTreesTutorial.h"

namespace hw {

// Bring the wood to the first construction site: with no wood on board it first runs
// MineTreesTutorial nested; then `VCam` shows the site for kShowSeconds with the arrow over it,
// the view returns to the truck for kReturnSeconds, and the arrow and guide line point at the
// site while the truck holds wood and the site still needs wood (a site that needs less wood
// than the truck carries would otherwise be pointed at for ever). Done flag:
// "GotoFirstBuildingTutorial".
//
// It needs the site (the first the scene search returns) with its point and a runnable
// MineTreesTutorial; without `VCam` it skips the camera shot and its two waits.
class GotoFirstBuildingTutorial : public TutorialBase {
  HW_COMPONENT(GotoFirstBuildingTutorial)
 public:
  static constexpr float kShowSeconds = 4.0f;    // the camera on the site
  static constexpr float kReturnSeconds = 2.0f;  // the view back on the truck, before pointing

  void Reflect(Fields& fields) override;
  void Start() override;
  Sequence TutorialProcess() override;

  // designer-set
  Ref<VirtualCamera> VCam;  // inactive until the shot; follows and looks at the site's point

 protected:
  std::string PrefsKey() const override { return "GotoFirstBuildingTutorial"; }
  bool CanRun() const override;

 private:
  bool WoodToDeliver() const;
  GameObject* SitePoint() const { return building ? building->tutorialArrowPos.get() : nullptr; }

  Ref<Building> building;
  Ref<MineTreesTutorial> mineTreesTutorial;
};

}  // namespace hw
