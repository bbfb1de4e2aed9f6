#pragma once
// The first tutorials: cut trees, break rocks, drive to the first building.
#include "buildings/Building.h"
#include "fields/Sources.h"
#include "platform/engine/ComponentType.h"
#include "platform/render/VirtualCamera.h"
#include "tutorials/Guidance.h"
#include "tutorials/Tutorial.h"

namespace hw {

// The two mining tutorials: each frame until their goal they point, in this order of need,
//   - with the truck full and none of their kind on board, at the place nearest the truck that
//     takes some of its load (a full truck cuts nothing; LoadPlaces);
//   - at their field while one of its sources stands, else at the nearest other field of
//     their kind with one standing;
//   - with every source down, at a point out of the fields (the sources grow back only while
//     the truck is out of them), with the toast `GrowBackToast()` as the arrow goes there.
class MiningTutorial : public TutorialBase {
 protected:
  void FindGuides(const ResourcesAreaData* field);  // in Start, after the base step
  // One frame's pointing for `kind` ("Wood" or "Stone") in `field`; the caller waits the frame.
  void PointForPieces(const ResourcesAreaData* field, const char* kind);
  virtual const char* GrowBackToast() const = 0;

 private:
  LoadPlaces places;
  FieldGuide fieldGuide;
  bool steppingOut = false;
};

// Cut trees until the truck is full: points as MiningTutorial says, at the jungle area marked
// choosedForTutorial first, until the truck holds wood and has no space left (its last cell
// taken). Other tutorials run it nested whenever the truck lacks wood. Done flag:
// "MineTreesTutorial".
//
// Before the first frame it logs ">>>>>>>> jungleNull" without a marked jungle and
// ">>>>>>>> carriageNull" without a truck. Without a marked jungle (or its point) it cannot
// run: the manager passes it over unstored, and a nested run waits without pointing.
class MineTreesTutorial : public MiningTutorial {
  HW_COMPONENT(MineTreesTutorial)
 public:
  static constexpr const char* kJungleNull = ">>>>>>>> jungleNull";
  static constexpr const char* kCarriageNull = ">>>>>>>> carriageNull";
  static constexpr const char* kGrowBackToast = "Trees grow back while you are away";

  void Start() override;
  Sequence TutorialProcess() override;

  JungleData* Jungle() const { return jungleData.get(); }

 protected:
  std::string PrefsKey() const override { return "MineTreesTutorial"; }
  bool CanRun() const override;
  const char* GrowBackToast() const override { return kGrowBackToast; }

 private:
  bool GoalMet() const;  // wood on board and no space left

  Ref<JungleData> jungleData;  // the first jungle area marked choosedForTutorial
};

// Break rocks for stone: points as MiningTutorial says, at the scene's rock area first, until
// the truck holds kEnoughStones stones, or holds some and is full. Other tutorials run it
// nested whenever the truck lacks stone. Without a rock area (or its point) it cannot run.
// Done flag: "MineRocksTutorial".
class MineRocksTutorial : public MiningTutorial {
  HW_COMPONENT(MineRocksTutorial)
 public:
  static constexpr int kEnoughStones = 20;
  static constexpr const char* kGrowBackToast = "Rocks grow back while you are away";

  void Start() override;
  Sequence TutorialProcess() override;

 protected:
  std::string PrefsKey() const override { return "MineRocksTutorial"; }
  bool CanRun() const override;
  const char* GrowBackToast() const override { return kGrowBackToast; }

 private:
  bool GoalMet() const;

  Ref<RocksAreaData> rocksAreaData;  // the first rock area of the scene
};

// Bring the wood to the first construction site: with no wood on board it first runs
// MineTreesTutorial nested; then `VCam` shows the site for kShowSeconds with the arrow over it
// (pulling back up to kShotPullBack to keep the truck in the shot too, so pieces that fly from a
// truck arriving meanwhile are seen on their whole way), the view returns to the truck for
// kReturnSeconds, and the arrow and guide line point at the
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
  static constexpr float kShotPullBack = 2.5f;   // the most the shot pulls back for the truck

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
