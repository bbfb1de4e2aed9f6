/*
 * Checks which blade model and cutting effect the truck shows for its blade power, how fast the
 * blades turn, and which blade the surroundings bring into use. BladeWorld assembles the blades
 * while its TruckWorld is being constructed; a test then changes the specs, the truck's cutting
 * flag or its position and runs frames. Two kinds of visibility are kept apart throughout: a
 * model's active flag follows the power, while its renderer's enabled flag follows the blade in
 * use.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/render/MeshRenderer.h"
#include "support/TruckFixture.h"
#include "truck/Blades.h"

namespace hw {
namespace {

using test::TruckWorld;

// The truck's two blades beside one trigger volume at the truck's front, each with three
// models (a renderer each) and three cutting effects, and surroundings volumes to drive into.
struct BladeWorld {
  WoodBlade* wood = nullptr;
  RocksBlade* rock = nullptr;
  std::vector<GameObject*> woodModels, rockModels, woodEffects, rockEffects;
  GameObject* joint = nullptr;
  AnimationPlayer* motion = nullptr;
  // Declared last on purpose: its constructor calls Build, which fills the pointers and vectors
  // above. Were it declared before them, their own initializers would run afterwards and wipe what
  // Build had stored.
  TruckWorld w;

  explicit BladeWorld(int power = 0, int maxPower = 2)
      : w({2, 6, power}, [&](CarriageData& truck) { Build(truck, maxPower); }) {}

  // Runs inside the constructor of w, so it can rely just on what w has set up by then: the assets
  // and the truck handed in. The maximum power is written first, ahead of the blades that are
  // checked against it.
  void Build(CarriageData& truck, int maxPower) {
    w.assets.truckSpecs->maxBladesPower = maxPower;
    Scene& s = truck.gameObject().GetScene();
    truck.gameObject().AddComponent<KinematicBody>();
    truck.truckAnimator = truck.gameObject().AddComponent<Animator>();
    GameObject& blades = s.CreateObject("Blades", &truck.transform());
    blades.transform().SetLocalPosition({0, 1, 2.5f});
    auto* box = blades.AddComponent<BoxCollider>();
    box->SetSize({2, 1, 1});
    box->SetIsTrigger(true);
    motion = blades.AddComponent<AnimationPlayer>();
    wood = blades.AddComponent<WoodBlade>();
    rock = blades.AddComponent<RocksBlade>();
    joint = &s.CreateObject("Disc", &blades.transform());
    // The casts give both pointers one type, which the braced list needs. Both blades get the same
    // set of parts, so the tests can compare their lists index by index.
    for (TruckBlade* b : {static_cast<TruckBlade*>(wood), static_cast<TruckBlade*>(rock)}) {
      const bool isWood = b == wood;
      auto& models = isWood ? woodModels : rockModels;
      auto& effects = isWood ? woodEffects : rockEffects;
      for (int i = 0; i < 3; ++i) {
        GameObject& m =
            s.CreateObject((isWood ? "Wood" : "Rock") + std::to_string(i), &blades.transform());
        // The renderer sits on a child, not on the model itself; Rendered depends on this part
        // being the model's first child.
        s.CreateObject("Part", &m.transform()).AddComponent<MeshRenderer>();
        GameObject& e = s.CreateObject("Chips" + std::to_string(i), &blades.transform());
        models.push_back(&m);
        effects.push_back(&e);
        b->bladeObjects.push_back(&m);
        b->cuttingParticles.push_back(&e);
      }
      b->truckData = &truck;
      b->truckAnimator = truck.truckAnimator;
      b->rotateSpeed = 360.0f;
      // Both blades turn the same disc, so its angle grows by the sum of their speeds. The spin
      // test counts on that sum.
      b->bladeJoints.push_back(joint);
    }
    wood->bladeMovementAniamtion = motion;
  }

  // Reads the renderer's enabled flag and ignores whether the model is active, so it answers for
  // the models of other powers too.
  static bool Rendered(const GameObject* model) {
    return model->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->Enabled();
  }
  std::vector<bool> Shown(const std::vector<GameObject*>& objects) const {
    std::vector<bool> out;
    for (const GameObject* o : objects) out.push_back(o->ActiveSelf());
    return out;
  }
  // A static trigger box on `layer` around the blade's place when the truck is at the origin.
  GameObject& Surroundings(int layer, float z) {
    GameObject& o = w.scene->CreateObject("Surroundings" + std::to_string(layer));
    o.SetLayer(layer);
    // The blade box is 1 deep and rides 2.5 ahead of the truck. With a volume at z 20, reaching
    // from 18 to 22, a truck at 17.5 has its blade from 19.5 to 20.5, well inside.
    o.transform().SetPosition({0, 1, z});
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize({4, 2, 4});
    box->SetIsTrigger(true);
    return o;
  }
  // Places the truck in one jump, without passing what lies between, and then runs frames so that
  // the physics can report what the blade now touches or has left.
  void DriveTo(float z, int frames = 1) {
    w.truck->transform().SetPosition({0, 0, z});
    for (int i = 0; i < frames; ++i) w.game.Frame(0.02f);
  }
  // glm takes this angle from an arcsine, so it stays within 90 degrees either way. Compare it
  // across single frames while the disc has turned little, as the test does.
  float JointAngle() const {
    return glm::degrees(glm::eulerAngles(joint->transform().LocalRotation()).y);
  }
};

TEST(TruckBlade, TheLevelStartsWithThePowersModelAndNoEffectAndTheRockBladeUnseen) {
  BladeWorld b(1);
  using V = std::vector<bool>;
  EXPECT_EQ(b.Shown(b.woodModels), (V{false, true, false}));
  EXPECT_EQ(b.Shown(b.rockModels), (V{false, true, false}));
  EXPECT_EQ(b.Shown(b.woodEffects), (V{false, false, false}));
  EXPECT_EQ(b.w.truck->truckAnimator->GetInteger("BladePower"), 1);
  EXPECT_TRUE(b.wood->IsActive);
  EXPECT_FALSE(b.rock->IsActive);
  for (GameObject* m : b.woodModels) EXPECT_TRUE(BladeWorld::Rendered(m));
  // The rock model of power 1 is active as well; the blade is unseen because its renderers are
  // off.
  for (GameObject* m : b.rockModels) EXPECT_FALSE(BladeWorld::Rendered(m));
}

TEST(TruckBlade, ABoughtPowerShowsItsModelAtOnceAndTheOldGoesAfterTheWait) {
  BladeWorld b(0);
  using V = std::vector<bool>;
  TruckSpecs::SetBladesPower(1);
  // Old and new model overlap during the wait, so there is no moment without a blade.
  EXPECT_EQ(b.Shown(b.woodModels), (V{true, true, false}));
  EXPECT_EQ(b.w.truck->truckAnimator->GetInteger("BladePower"), 1);
  b.w.Run(0.32f);
  EXPECT_EQ(b.Shown(b.woodModels), (V{false, true, false}));

  // A trailer bought: the swap runs and the current model stays.
  TruckSpecs::SetTrailersCount(3);
  b.w.Run(0.32f);
  EXPECT_EQ(b.Shown(b.woodModels), (V{false, true, false}));

  // Two purchases within one wait: only the last power's model stays.
  TruckSpecs::SetBladesPower(0);
  b.w.Run(0.1f);
  TruckSpecs::SetBladesPower(2);
  b.w.Run(0.5f);
  // Neither model 0, chosen in between, nor model 1, shown before it, may be left behind by the
  // earlier wait.
  EXPECT_EQ(b.Shown(b.woodModels), (V{false, false, true}));
  EXPECT_EQ(b.Shown(b.rockModels), (V{false, false, true}));
}

TEST(TruckBlade, AStoredPowerOutsideTheLevelsIsClampedAndBoundByEachList) {
  struct Case {
    int stored, maxPower;
    std::vector<bool> models;
    int parameter;
  };
  // The power is clamped to the maximum first, then the index to the list. Stored 4 with maximum 5
  // stays 4 for the animator, but three models end at index 2, so the last one shows.
  const Case cases[] = {{7, 2, {false, false, true}, 2},
                        {-3, 2, {true, false, false}, 0},
                        {4, 5, {false, false, true}, 4}};  // maximum beyond the lists
  for (const Case& c : cases) {
    BladeWorld b(c.stored, c.maxPower);
    EXPECT_EQ(b.Shown(b.woodModels), c.models) << c.stored;
    EXPECT_EQ(b.w.truck->truckAnimator->GetInteger("BladePower"), c.parameter) << c.stored;
    b.w.truck->IsCutting = true;
    // The effects follow the cutting flag during a frame, so setting the flag alone would show
    // nothing yet.
    b.w.game.Frame(0.02f);
    EXPECT_EQ(b.Shown(b.woodEffects), c.models) << c.stored;
  }
}

TEST(TruckBlade, TheCuttingEffectShowsWhileTheTruckCutsWithTheBladeInUse) {
  BladeWorld b(0);
  using V = std::vector<bool>;
  b.w.truck->IsCutting = true;
  b.w.game.Frame(0.02f);
  EXPECT_EQ(b.Shown(b.woodEffects), (V{true, false, false}));
  EXPECT_EQ(b.Shown(b.rockEffects), (V{false, false, false})) << "the rock blade is not in use";
  b.w.truck->IsCutting = false;
  b.w.game.Frame(0.02f);
  EXPECT_EQ(b.Shown(b.woodEffects), (V{false, false, false}));
  b.wood->IsActive = false;  // the rock blade in use: a tree cut makes no wood chips
  b.w.truck->IsCutting = true;
  b.w.game.Frame(0.02f);
  EXPECT_EQ(b.Shown(b.woodEffects), (V{false, false, false}));
}

TEST(TruckBlade, TreeSurroundingsSpinTheWoodBladeUpAndRockSurroundingsSwapTheBlades) {
  BladeWorld b(0);
  b.Surroundings(TruckBlade::kTreeLayer, 20.0f);
  b.Surroundings(TruckBlade::kRockLayer, 40.0f);
  b.Surroundings(3, 60.0f);
  // The blade is now at z -17.5, clear of the three volumes.
  b.DriveTo(-20.0f);
  EXPECT_TRUE(b.wood->slowRotate);
  float before = b.JointAngle();
  b.w.game.Frame(0.02f);
  // Both kinds spin one joint here: wood 360 x 0.2, rock 360 degrees per second.
  EXPECT_NEAR(b.JointAngle() - before, (72.0f + 360.0f) * 0.02f, 1e-2f);

  b.DriveTo(17.5f);  // in the tree surroundings
  EXPECT_FALSE(b.wood->slowRotate);
  EXPECT_FLOAT_EQ(b.motion->Speed(), 1.5f);
  before = b.JointAngle();
  b.w.game.Frame(0.02f);
  // Out of slow rotation the wood blade adds its full 360, so the disc turns 14.4 degrees in this
  // frame, against 8.64 before.
  EXPECT_NEAR(b.JointAngle() - before, (360.0f + 360.0f) * 0.02f, 1e-2f);
  EXPECT_TRUE(b.wood->IsActive);
  EXPECT_FALSE(b.rock->IsActive);

  // The blade at z 32.5 lies between the tree volume, which ends at 22, and the rock volume, which
  // starts at 38.
  b.DriveTo(30.0f);  // out again: slow, still shown
  EXPECT_TRUE(b.wood->slowRotate);
  EXPECT_FLOAT_EQ(b.motion->Speed(), 1.0f);
  EXPECT_TRUE(BladeWorld::Rendered(b.woodModels[0]));

  b.DriveTo(37.5f);  // rock surroundings: the rock blade shows, the wood blade hides
  EXPECT_TRUE(b.rock->IsActive);
  EXPECT_FALSE(b.wood->IsActive);
  for (GameObject* m : b.rockModels) EXPECT_TRUE(BladeWorld::Rendered(m));
  for (GameObject* m : b.woodModels) EXPECT_FALSE(BladeWorld::Rendered(m));
  EXPECT_TRUE(b.wood->slowRotate);

  b.DriveTo(57.5f);  // another layer changes nothing; leaving rocks changes nothing
  EXPECT_TRUE(b.rock->IsActive);
  EXPECT_FALSE(b.wood->IsActive);

  b.DriveTo(17.5f);  // trees again: the wood blade back
  EXPECT_TRUE(b.wood->IsActive);
  EXPECT_FALSE(b.rock->IsActive);
  for (GameObject* m : b.rockModels) EXPECT_FALSE(BladeWorld::Rendered(m));
  for (GameObject* m : b.woodModels) EXPECT_TRUE(BladeWorld::Rendered(m));
}

TEST(TruckBlade, ContentCheckAsksForAModelAndAnEffectPerPowerLevel) {
  BladeWorld b(0, 2);
  std::vector<std::string> problems;
  b.wood->CheckContent(problems);
  EXPECT_TRUE(problems.empty());
  // Powers 0 to 3 need four entries, and each list holds three, so both lists are reported, the
  // models first.
  b.w.assets.truckSpecs->maxBladesPower = 3;
  b.wood->CheckContent(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("bladeObjects"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("cuttingParticles"), std::string::npos) << problems[1];
}

}  // namespace
}  // namespace hw
