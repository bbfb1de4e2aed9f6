// The shipped fields follow the level plan: every tree and rock of every level stands in its
// area, yields two pieces of its kind and calls for its blade; the truck carries both blades and
// its effects.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "fields/SourceSkins.h"
#include "fields/Sources.h"
#include "platform/physics/Collider.h"
#include "support/ShippedSession.h"
#include "truck/Blades.h"
#include "truck/Effects.h"

namespace hw {
namespace {

// The layers of the colliders on a source's object and below.
std::vector<int> Layers(const GameObject& source) {
  // Inactive children are searched too, so a switched-off trigger still counts. A source may have
  // several colliders, hence a list: the caller only asks that one of them is on the wanted layer.
  std::vector<int> out;
  for (Collider* c : source.GetComponentsInChildren<Collider>(true))
    out.push_back(c->gameObject().Layer());
  return out;
}

// Checks one kind of source in the loaded level, following the links from source to area, from
// skin to source and from producer to source. An ASSERT here returns from this helper only, so the
// calling test goes on after such a failure unless it checks for one itself.
template <class Source, class Skin>
void ExpectSources(Scene& scene, const ResourcesAreaData* area, size_t count, int layer,
                   const char* kind, float cutting, const std::string& level) {
  const std::vector<Source*> sources = scene.FindObjectsOfType<Source>(true);
  // A wrong number does not stop the check: the sources that were found are still examined, so one
  // run reports both kinds of mistake.
  EXPECT_EQ(sources.size(), count) << level << " " << kind;
  for (Source* source : sources) {
    const std::string at = level + " " + source->gameObject().Path();
    EXPECT_EQ(source->resourcesAreaData.get(), area) << at;
    EXPECT_TRUE(source->transform().IsChildOf(area->transform())) << at;
    const std::vector<int> layers = Layers(source->gameObject());
    EXPECT_NE(std::find(layers.begin(), layers.end(), layer), layers.end()) << at;
    // The template keyword is needed because the type of source depends on the Source parameter;
    // without it the < would be read as a comparison.
    Skin* skin = source->gameObject().template GetComponentInChildren<Skin>(true);
    ASSERT_NE(skin, nullptr) << at;
    EXPECT_EQ(skin->parentData.get(), source) << at;
    EXPECT_FLOAT_EQ(skin->defaultCuttingDuration, cutting) << at;
    EXPECT_TRUE(skin->skinTrigger && skin->resourceMesh) << at;
    ResourceProducer* producer =
        source->gameObject().template GetComponentInChildren<ResourceProducer>(true);
    ASSERT_NE(producer, nullptr) << at;
    EXPECT_EQ(producer->materialSourceData.get(), source) << at;
    EXPECT_EQ(producer->count, 2) << at;
    ASSERT_TRUE(producer->materialPrefab) << at;
    // Compares the characters of the two C strings, not their addresses.
    EXPECT_STREQ(producer->materialPrefab->MaterialType(), kind) << at;
  }
}

TEST(FieldContent, EveryLevelsTreesAndRocksStandInTheirAreasAsPlanned) {
  // One session serves all six levels, so the scene and its objects are looked up again after each
  // StartScene and no pointer is carried to the next round.
  auto session = test::ShippedSession();
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  struct Plan {
    // The name is passed to StartScene and also labels the failures. With two pieces a source, the
    // clearing's 18 trees give 36 logs, and the quarry's 10 trees and 10 rocks give 20 of each
    // kind.
    const char* scene;
    size_t trees, rocks;
  };
  for (const Plan& plan :
       {Plan{"clearing", 18, 0}, Plan{"quarry", 10, 10}, Plan{"sawmill", 16, 0},
        Plan{"kiln", 12, 12}, Plan{"workshop", 18, 8}, Plan{"harbour", 20, 14}}) {
    ASSERT_TRUE(session->StartScene(plan.scene, errors)) << plan.scene;
    Scene& scene = *session->GetGame().ActiveScene();
    const std::vector<JungleData*> jungles = scene.FindObjectsOfType<JungleData>(true);
    ASSERT_EQ(jungles.size(), 1u) << plan.scene;
    EXPECT_TRUE(jungles[0]->choosedForTutorial) << plan.scene;
    EXPECT_TRUE(jungles[0]->boundingTrigger && jungles[0]->tutorialArrowPos) << plan.scene;
    ExpectSources<TreeData, TreeSkin>(scene, jungles[0], plan.trees, TruckBlade::kTreeLayer, "Wood",
                                      0.6f, plan.scene);
    const std::vector<RocksAreaData*> rockAreas = scene.FindObjectsOfType<RocksAreaData>(true);
    // A level planned without rocks must have no rock area at all. Where rocks are planned, this
    // assertion also makes rockAreas[0] below valid.
    ASSERT_EQ(rockAreas.size(), plan.rocks ? 1u : 0u) << plan.scene;
    if (plan.rocks)
      ExpectSources<RockData, RockSkin>(scene, rockAreas[0], plan.rocks, TruckBlade::kRockLayer,
                                        "Stone", 0.9f, plan.scene);

    // The truck: both blades with a model and an effect per power level, and its effects.
    session->GetGame().Frame(1.0f / 60);
    CarriageData* truck = scene.FindObjectOfType<CarriageData>();
    ASSERT_NE(truck, nullptr);
    WoodBlade* wood = truck->gameObject().GetComponentInChildren<WoodBlade>();
    RocksBlade* rock = truck->gameObject().GetComponentInChildren<RocksBlade>();
    ASSERT_TRUE(wood && rock) << plan.scene;
    // The casts give both list elements one type; a braced list of two different pointer types
    // could not be deduced for the loop.
    for (TruckBlade* blade : {static_cast<TruckBlade*>(wood), static_cast<TruckBlade*>(rock)}) {
      EXPECT_EQ(blade->truckData.get(), truck);
      EXPECT_EQ(blade->bladeObjects.size(), 3u);
      EXPECT_EQ(blade->cuttingParticles.size(), 3u);
      // Index 0 is the first of the three models, so the truck starts each level with its lowest
      // blades.
      EXPECT_EQ(blade->ShownModel(), 0);
    }
    // Exactly this pair is expected in every level, also where there are rocks to cut.
    EXPECT_TRUE(wood->IsActive && !rock->IsActive);
    TruckSmokeManager* smoke = truck->gameObject().GetComponentInChildren<TruckSmokeManager>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_NE(smoke->SmokeParticle(), nullptr);
    WheelsParticles* wheels = truck->gameObject().GetComponentInChildren<WheelsParticles>();
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(wheels->Emissions().size(), 2u);
    EXPECT_TRUE(wheels->trail);
    EXPECT_NE(truck->gameObject().GetComponent<TruckShaker>(), nullptr);
  }
}

}  // namespace
}  // namespace hw
