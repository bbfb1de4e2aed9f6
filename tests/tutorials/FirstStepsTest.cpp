// The mining tutorials: cutting trees until the truck is full, breaking rocks up to the 20th
// stone, the first site's camera shot and their passing over where their objects are missing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

#include "fields/SourceSkins.h"
#include "platform/physics/BoxCollider.h"
#include "truck/Triggers.h"
#include "tutorials/FirstSteps.h"
#include "tutorials/Tutorial.h"
#include "tutorials/TutorialYard.h"

namespace hw {
namespace {

using test::TutorialYard;

glm::vec3 PointOf(const GameObject* point) {
  return point->transform().Position();
}

struct Cargo {
  int wood = 0;
  int stones = 0;
  bool refused = false;  // one more log offered after those, refused by a full truck
};

void LoadCargo(TutorialYard& y, const Cargo& c) {
  EXPECT_EQ(y.LoadArrived(c.wood).size(), static_cast<size_t>(c.wood));
  EXPECT_EQ(y.LoadArrived(c.stones, "Stone").size(), static_cast<size_t>(c.stones));
  if (c.refused) {
    EXPECT_TRUE(y.Load(1).empty());
  }
}

// The tutorial ends once the truck is full, the moment its last cell is taken (no piece need be
// refused first), and then only when some of its load is wood. Until then it points at the
// jungle.
TEST(MineTreesTutorial, EndsOnceTheTruckIsFullWithWoodOnBoard) {
  struct Case {
    const char* what;
    Cargo cargo;
    bool ends;
  };
  const Case cases[] = {
      {"29 logs", {29, 0, false}, false},
      {"30 logs: the last cell is taken", {30, 0, false}, true},
      {"30 logs and a refused one", {30, 0, true}, true},
      {"15 logs and 15 stones", {15, 15, false}, true},
      {"30 stones and a refused log", {0, 30, true}, false},
  };
  for (const Case& c : cases) {
    TutorialYard y;
    JungleData& jungle = y.AddArea<JungleData>("Jungle", {-20, 0, 0});
    y.AddTutorial<MineTreesTutorial>("MineTrees");
    y.Go();
    EXPECT_TRUE(y.ArrowShown()) << c.what;
    LoadCargo(y, c.cargo);
    y.Frames(2);
    EXPECT_EQ(y.Stored("MineTreesTutorial"), c.ends) << c.what;
    EXPECT_EQ(y.ArrowShown(), !c.ends) << c.what;
    EXPECT_EQ(y.GuideHidden(), c.ends) << c.what;
    if (!c.ends) {
      EXPECT_EQ(y.ArrowAt(), PointOf(jungle.tutorialArrowPos.get())) << c.what;
    }
  }
}

// Twenty stones end it even with room left; a full truck ends it with fewer, but only with
// some stone on board.
TEST(MineRocksTutorial, EndsAtTheTwentiethStoneOrFullWithSomeStone) {
  struct Case {
    const char* what;
    Cargo cargo;
    bool ends;
  };
  const Case cases[] = {
      {"19 stones", {0, 19, false}, false},
      {"20 stones", {0, 20, false}, true},
      {"19 logs and 10 stones: room for one more", {19, 10, false}, false},
      {"20 logs and 10 stones: full", {20, 10, false}, true},
      {"20 logs, 10 stones and a refused log", {20, 10, true}, true},
      {"30 logs and a refused one", {30, 0, true}, false},
  };
  for (const Case& c : cases) {
    TutorialYard y;
    RocksAreaData& rocks = y.AddArea<RocksAreaData>("Rocks", {20, 0, 0});
    y.AddTutorial<MineRocksTutorial>("MineRocks");
    y.Go();
    LoadCargo(y, c.cargo);
    y.Frames(1);
    EXPECT_EQ(y.Stored("MineRocksTutorial"), c.ends) << c.what;
    EXPECT_EQ(y.ArrowShown(), !c.ends) << c.what;
    if (!c.ends) {
      EXPECT_EQ(y.ArrowAt(), PointOf(rocks.tutorialArrowPos.get())) << c.what;
    }
  }
}

// The stone count ends it at the 20th piece exactly, loaded one by one.
TEST(MineRocksTutorial, TheTwentiethStoneEndsItInTheFrameItArrives) {
  TutorialYard y;
  y.AddArea<RocksAreaData>("Rocks", {20, 0, 0});
  y.AddTutorial<MineRocksTutorial>("MineRocks");
  y.Go();
  for (int stones = 1; stones <= 20; ++stones) {
    y.LoadArrived(1, "Stone");
    y.Frames(1);
    EXPECT_EQ(y.Stored("MineRocksTutorial"), stones == 20) << stones;
  }
}

// Without what it points at (or a truck) a mining tutorial is passed over unstored and the next
// one starts at once; the tree tutorial says which was missing in the log.
TEST(MiningTutorials, ArePassedOverUnstoredWithoutTheirObjects) {
  struct Case {
    const char* what;
    std::function<void(TutorialYard&)> build;  // places the tutorial under test
    const char* key;
    const char* logged;  // or null
  };
  const Case cases[] = {
      {"trees without a marked jungle",
       [](TutorialYard& y) {
         y.AddArea<JungleData>("Jungle", {-20, 0, 0}, false);
         y.AddTutorial<MineTreesTutorial>("MineTrees");
       },
       "MineTreesTutorial", MineTreesTutorial::kJungleNull},
      {"trees without a truck",
       [](TutorialYard& y) {
         y.AddArea<JungleData>("Jungle", {-20, 0, 0});
         y.AddTutorial<MineTreesTutorial>("MineTrees");
         y.building->DestroyImmediate(y.truck->gameObject());
         y.truck = nullptr;
       },
       "MineTreesTutorial", MineTreesTutorial::kCarriageNull},
      {"rocks without a rock area",
       [](TutorialYard& y) { y.AddTutorial<MineRocksTutorial>("MineRocks"); }, "MineRocksTutorial",
       nullptr},
      {"the first site without a site",
       [](TutorialYard& y) {
         y.AddArea<JungleData>("Jungle", {-20, 0, 0});
         y.Prefs().SetInt("MineTreesTutorial", 1);
         y.AddTutorial<MineTreesTutorial>("MineTrees");
         y.AddTutorial<GotoFirstBuildingTutorial>("GotoFirstBuilding");
       },
       "GotoFirstBuildingTutorial", nullptr},
      {"the first site without the tree tutorial it runs nested",
       [](TutorialYard& y) {
         Building& site = y.AddSite({"Cabin", 30});
         site.tutorialArrowPos = &y.AddPoint(site.gameObject());
         y.AddTutorial<GotoFirstBuildingTutorial>("GotoFirstBuilding");
       },
       "GotoFirstBuildingTutorial", nullptr},
  };
  for (const Case& c : cases) {
    TutorialYard y;
    c.build(y);
    GameObject& target = y.building->CreateObject("Target");
    target.transform().SetPosition({50, 0, 50});
    y.AddTutorial<DebugTargetTutorial>("Next").target = &target;
    y.Go();
    EXPECT_FALSE(y.Prefs().HasKey(c.key)) << c.what;
    if (c.logged) {
      EXPECT_TRUE(y.Logged(c.logged)) << c.what;
    }
    const bool truck = y.truck != nullptr;
    EXPECT_EQ(y.Manager().CurrentIndex(), static_cast<int>(y.Manager().Tutorials().size()) - 1)
        << c.what;
    EXPECT_EQ(y.ArrowShown(), truck) << c.what << ": the next one points";
  }
}

// The first site's tutorial, started without wood: the tree tutorial runs nested; once the
// truck is full the camera shows the site, with the arrow over it and the guide line left out
// of sight, for exactly 4 s; the view then returns to the truck for 2 s more before the arrow
// and the guide line point at the site. Without a camera it points at once.
TEST(GotoFirstBuildingTutorial, TheCameraShowsTheSiteFourSecondsThenTwoBeforePointing) {
  constexpr float kDt = 0.25f;  // game time adds up exactly
  for (bool camera : {true, false}) {
    TutorialYard y;
    JungleData& jungle = y.AddArea<JungleData>("Jungle", {-20, 0, 0});
    Building& site = y.AddSite({"Cabin", 30});
    GameObject& sitePoint = y.AddPoint(site.gameObject());
    site.tutorialArrowPos = &sitePoint;
    y.Prefs().SetInt("MineTreesTutorial", 1);
    y.AddTutorial<MineTreesTutorial>("MineTrees");
    auto& tutorial = y.AddTutorial<GotoFirstBuildingTutorial>("GotoFirstBuilding");
    GameObject& cam = y.building->CreateObject("SiteCamera");
    cam.AddComponent<VirtualCamera>();
    cam.SetActive(false);
    if (camera) tutorial.VCam = cam.GetComponent<VirtualCamera>();
    y.GoEvery(kDt);
    EXPECT_EQ(y.ArrowAt(), PointOf(jungle.tutorialArrowPos.get())) << "trees first";
    y.Load(30);
    y.Load(1);
    y.game.Frame(kDt);  // the nested run ends at this frame's end
    const std::string what = camera ? "with a camera" : "without a camera";
    ASSERT_TRUE(y.ArrowShown()) << what;
    EXPECT_EQ(y.ArrowAt(), PointOf(&sitePoint)) << what;
    if (!camera) {
      EXPECT_FALSE(y.GuideHidden()) << what;
      EXPECT_FALSE(cam.ActiveSelf());
      continue;
    }
    auto* vcam = cam.GetComponent<VirtualCamera>();
    EXPECT_EQ(vcam->Follow(), &sitePoint);
    EXPECT_EQ(vcam->LookAt(), &sitePoint);
    for (int frame = 1; frame <= 24; ++frame) {
      EXPECT_EQ(cam.ActiveSelf(), frame <= 16) << "frame " << frame << " after the shot began";
      EXPECT_TRUE(y.GuideHidden()) << "frame " << frame;
      EXPECT_EQ(y.ArrowAt(), PointOf(&sitePoint)) << "frame " << frame;
      y.game.Frame(kDt);
    }
    EXPECT_FALSE(y.GuideHidden()) << "pointing after 4 + 2 s";
    EXPECT_FALSE(y.Stored("GotoFirstBuildingTutorial"));
  }
}

// It ends when the truck has no wood left, or as soon as the site needs no more wood though
// the truck still carries some.
TEST(GotoFirstBuildingTutorial, EndsWhenTheWoodIsDeliveredOrTheSiteNeedsNoMore) {
  struct Case {
    int siteNeeds;
    int leftOnBoard;
  };
  for (const Case c : {Case{30, 0}, Case{8, 22}}) {
    TutorialYard y;
    y.AddArea<JungleData>("Jungle", {-20, 0, 0});
    Building& site = y.AddSite({"Cabin", c.siteNeeds});
    site.tutorialArrowPos = &y.AddPoint(site.gameObject());
    y.AddTutorial<MineTreesTutorial>("MineTrees");
    y.AddTutorial<GotoFirstBuildingTutorial>("GotoFirstBuilding");
    y.Go();
    y.LoadArrived(30);
    y.Load(1);
    y.Frames(1);
    EXPECT_TRUE(y.Stored("MineTreesTutorial"));
    ASSERT_EQ(y.Manager().CurrentIndex(), 1);
    EXPECT_TRUE(y.ArrowShown()) << "pointing at once: the scene has no camera";
    y.Enter(site.buildingTrigger.get());
    ASSERT_TRUE(y.RunUntil([&] { return y.Stored("GotoFirstBuildingTutorial"); }, 120.0f))
        << c.siteNeeds;
    EXPECT_EQ(y.OnBoard("Wood"), c.leftOnBoard);
    EXPECT_EQ(site.RemainedWoods(), 0);
    EXPECT_FALSE(y.ArrowShown());
    EXPECT_TRUE(y.GuideHidden());
  }
}

// A field of `T` (JungleData or RocksAreaData) at `at` with its bounds (20 x 20) and `sources`
// standing trees or rocks in it; their skins, to cut them down (hidden) or let them stand.
template <class T>
std::vector<GameObject*> AddField(TutorialYard& y, const std::string& name, const glm::vec3& at,
                                  int sources) {
  T& area = y.AddArea<T>(name, at);
  Scene& s = *y.building;
  GameObject& bounds = s.CreateObject("Bounds", &area.transform());
  auto* box = bounds.AddComponent<BoxCollider>();
  box->SetSize({20, 4, 20});
  box->SetIsTrigger(true);
  area.boundingTrigger = bounds.AddComponent<BoundingTrigger>();
  std::vector<GameObject*> skins;
  for (int i = 0; i < sources; ++i) {
    GameObject& root = s.CreateObject(name + "Source" + std::to_string(i), &area.transform());
    root.transform().SetLocalPosition({static_cast<float>(i) * 3.0f - 3.0f, 0.0f, 0.0f});
    BuildingMaterialSource* source = nullptr;
    BuildingMaterialSourceSkin* skin = nullptr;
    GameObject& skinObject = s.CreateObject("Skin", &root.transform());
    if constexpr (std::is_same_v<T, JungleData>) {
      source = root.AddComponent<TreeData>();
      skin = skinObject.AddComponent<TreeSkinNormal>();
    } else {
      source = root.AddComponent<RockData>();
      skin = skinObject.AddComponent<RockSkin1>();
    }
    source->resourcesAreaData = &area;
    skin->parentData = source;
    skins.push_back(&skinObject);
  }
  return skins;
}

// With its grove cut down the tree tutorial points at another jungle that has a tree standing;
// with every tree down, at a point out of all the fields (the trees grow back only while the
// truck is out of them), with a toast as it goes there; a tree standing again brings it back.
TEST(MineTreesTutorial, AnEmptiedGroveSendsThePlayerOnOrOutOfTheFieldsToLetThemGrow) {
  TutorialYard y;
  std::vector<GameObject*> grove = AddField<JungleData>(y, "Jungle", {-30, 0, 0}, 2);
  std::vector<GameObject*> other = AddField<JungleData>(y, "Other", {30, 0, 0}, 1);
  JungleData* marked = y.building->Find("Jungle")->GetComponent<JungleData>();
  JungleData* second = y.building->Find("Other")->GetComponent<JungleData>();
  second->choosedForTutorial = false;
  y.AddTutorial<MineTreesTutorial>("MineTrees");
  y.Go();
  EXPECT_EQ(y.ArrowAt(), PointOf(marked->tutorialArrowPos.get())) << "trees stand there";
  for (GameObject* tree : grove) tree->SetActive(false);  // cut down
  y.Frames(1);
  EXPECT_EQ(y.ArrowAt(), PointOf(second->tutorialArrowPos.get())) << "the other jungle";
  other[0]->SetActive(false);
  y.Frames(1);
  const glm::vec3 out = y.ArrowAt();
  for (const glm::vec3& field : {glm::vec3(-30, 0, 0), glm::vec3(30, 0, 0)}) {
    const glm::vec2 d(std::abs(out.x - field.x) - 10.0f, std::abs(out.z - field.z) - 10.0f);
    EXPECT_GT(glm::length(glm::max(d, glm::vec2(0.0f))), 15.0f)
        << "the truck and its trailers stand clear of each field";
  }
  EXPECT_EQ(y.toasts->Waiting() + (y.toasts->IsActive() ? 1 : 0), 1u);
  y.Frames(30);
  EXPECT_EQ(y.ArrowAt(), out) << "it waits there";
  EXPECT_EQ(y.toasts->Waiting() + (y.toasts->IsActive() ? 1 : 0), 1u) << "one toast";
  grove[1]->SetActive(true);  // grown back
  y.Frames(1);
  EXPECT_EQ(y.ArrowAt(), PointOf(marked->tutorialArrowPos.get()));
  EXPECT_FALSE(y.Stored("MineTreesTutorial"));
}

// A full truck cuts nothing: one holding none of the mining tutorial's kind is sent first to
// the place nearest it that takes some of its load; with room again, to the field.
TEST(MiningTutorials, AFullTruckWithoutTheirKindIsSentWhereItsLoadIsTakenFirst) {
  struct Case {
    const char* what;
    bool trees;
    const char* load;  // what fills the truck
  };
  const Case cases[] = {{"trees, a truck full of stones", true, "Stone"},
                        {"rocks, a truck full of logs", false, "Wood"}};
  for (const Case& c : cases) {
    TutorialYard y;
    GameObject* field = nullptr;
    if (c.trees) {
      AddField<JungleData>(y, "Field", {-30, 0, 0}, 2);
      y.AddTutorial<MineTreesTutorial>("Mine");
    } else {
      AddField<RocksAreaData>(y, "Field", {-30, 0, 0}, 2);
      y.AddTutorial<MineRocksTutorial>("Mine");
    }
    field = y.building->Find("Field");
    Building& site = y.AddSite({"Well", c.trees ? 0 : 5, c.trees ? 5 : 0, 0, 0}, {30, 0, 30});
    site.tutorialArrowPos = &y.AddPoint(site.gameObject());
    Building& other = y.AddSite({"Shed", 0, 0, 5, 0}, {-30, 0, 30});  // needs planks: no use
    other.tutorialArrowPos = &y.AddPoint(other.gameObject());
    y.Go();
    const glm::vec3 fieldPoint =
        PointOf(field->GetComponent<ResourcesAreaData>()->tutorialArrowPos.get());
    EXPECT_EQ(y.ArrowAt(), fieldPoint) << c.what;
    y.LoadArrived(30, c.load);
    y.Frames(1);
    EXPECT_EQ(y.ArrowAt(), PointOf(site.tutorialArrowPos.get())) << c.what << ": unload first";
    BuildingMaterial* piece = nullptr;
    ASSERT_TRUE(y.truck->PopMaterial(c.load, piece));
    y.scene->DestroyImmediate(piece->gameObject());
    y.Frames(1);
    EXPECT_EQ(y.ArrowAt(), fieldPoint) << c.what << ": room again";
  }
}

}  // namespace
}  // namespace hw
