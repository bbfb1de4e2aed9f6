/*
 * Drives a truck's blade into trees and rocks in a small test world and checks the whole life of a
 * source: cut, yield, fall, regrowth and shaking. The blade's entry starts a cut, frames add to
 * the skin's progress t until it reaches cuttingDuration, and completion raises the source's event
 * before the mesh and trigger go off. A tree then falls, waits until its area is free of the
 * truck, and grows back. Most tests measure time by counting fixed frames, so their tolerances are
 * a frame or so wide. The blade power must be in place before a duration is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fields/FieldFixture.h"
#include "fields/SourceSkins.h"
#include "platform/engine/Component.h"
#include "support/TruckFixture.h"

namespace hw {
namespace {

using test::FieldWorld;

// At this step a 0.6 s cut takes 30 frames and a 0.12 s cut takes 6.
constexpr float kDt = 0.02f;
constexpr float kTreeZ = 20.0f;

// A truck part that writes down what it hears, on the blade's object.
class BladeEar : public Component {
  HW_COMPONENT_INLINE(BladeEar)
 public:
  // Counts the exits only, so a test can tell one report from a repeated one.
  void OnTriggerExit(Collider&) override { ++exits; }
  int exits = 0;
};

// The trigger goes off when a cut completes and comes back on with regrowth, so this holds only
// between the two. A half-cut tree still answers false.
bool Cut(const test::FieldTree& tree) {
  return !tree.trigger->gameObject().ActiveSelf();
}

// Frames from the blade's entry to the completed cut, at most `limit`.
int FramesToCut(FieldWorld& f, const test::FieldTree& tree, int limit = 200) {
  f.DriveTo(FieldWorld::AtBlade(kTreeZ));  // the enter report
  // The drive above is not counted. The default limit of 200 frames is 4 s, far beyond the longest
  // cut measured with it, 0.6 s.
  for (int frame = 1; frame <= limit; ++frame) {
    f.GetGame().Frame(kDt);
    if (Cut(tree)) return frame;
  }
  // A negative count fails the callers' lower bounds, so a cut that never completes cannot pass as
  // a quick one.
  return -1;
}

TEST(TreeSkin, CuttingTakesTheBladePowersShareOfTheDefaultAndFollowsUpgrades) {
  struct Case {
    int power;
    float duration;
  };
  // Each power level takes 40% of the default off: 0.6 * (1 - 0.4 * 1) = 0.36 and 0.6 * (1 - 0.4 *
  // 2) = 0.12.
  for (const Case c : {Case{0, 0.6f}, Case{1, 0.36f}, Case{2, 0.12f}}) {
    FieldWorld f({kTreeZ}, {2, 6, c.power});
    const test::FieldTree& tree = f.trees[0];
    EXPECT_NEAR(tree.skin->cuttingDuration, c.duration, 1e-5f) << "power " << c.power;
    EXPECT_FLOAT_EQ(tree.skin->defaultCuttingDuration, 0.6f);
    const int frames = FramesToCut(f, tree);
    // A cut may not end early, and may end at most one frame late, since completion is noticed
    // only on a frame. For 0.36 s that means 18 or 19 frames.
    EXPECT_GE(frames * kDt, c.duration - 1e-4f) << "power " << c.power;
    EXPECT_LE(frames * kDt, c.duration + kDt + 1e-4f) << "power " << c.power;
    EXPECT_EQ(f.Loaded(), 2);
  }
  // An upgrade bought in the level shortens the next cut at once.
  FieldWorld f({kTreeZ});
  TruckSpecs::SetBladesPower(2);
  EXPECT_NEAR(f.trees[0].skin->cuttingDuration, 0.12f, 1e-5f);
  // The duration has to be derived from the unchanged default each time. Scaling the current value
  // again would turn 0.12 into 0.024 on this unrelated change.
  TruckSpecs::SetTrailersCount(3);  // any change recomputes from the current power
  EXPECT_NEAR(f.trees[0].skin->cuttingDuration, 0.12f, 1e-5f);
}

// A stored power the station never sells cuts as the nearest level it does (the maximum here
// is 2), as the blades show it: no instant cuts from an edited store.
TEST(TreeSkin, AStoredPowerOutsideTheStationsRangeCutsAsItsNearestLevel) {
  struct Case {
    int power;
    float duration;
  };
  // Unlimited, power 5 would give 0.6 * (1 - 2) = -0.6 and power -1 would give 0.84. Held to 0..2
  // they cut in 0.12 s and 0.6 s.
  for (const Case c : {Case{3, 0.12f}, Case{5, 0.12f}, Case{-1, 0.6f}}) {
    FieldWorld f({kTreeZ}, {2, 6, c.power});
    EXPECT_NEAR(f.trees[0].skin->cuttingDuration, c.duration, 1e-5f) << "power " << c.power;
    const int frames = FramesToCut(f, f.trees[0]);
    EXPECT_GE(frames * kDt, c.duration - 1e-4f) << "power " << c.power;
    EXPECT_LE(frames * kDt, c.duration + kDt + 1e-4f) << "power " << c.power;
  }
}

// A maximum the designers set past the factor's reach: its top levels complete at the first
// check.
TEST(TreeSkin, APowerBeyondTheFactorsReachCompletesAtTheFirstCheck) {
  for (int power : {3, 5}) {
    FieldWorld f({kTreeZ}, {2, 6, power});
    // The world starts with a lower maximum, so the limit has to be raised first and the power set
    // afterwards; only then does the duration follow the high level.
    f.w.assets.truckSpecs->maxBladesPower = 5;
    TruckSpecs::SetBladesPower(power);  // read again within the new maximum
    // Power 3 gives 0.6 * (1 - 1.2) = -0.12 and power 5 gives -0.6; progress that starts at zero
    // has already passed both.
    EXPECT_LE(f.trees[0].skin->cuttingDuration, 0.0f);
    EXPECT_EQ(FramesToCut(f, f.trees[0]), 1) << "power " << power;
    // Even a cut this short goes through its start, which gives the single vibration.
    EXPECT_EQ(f.Haptics().vibrations, std::vector<int>{10});
  }
}

TEST(TreeSkin, CompletionSwitchesTheTriggerOffAfterTheYieldAndTheTruckHearsItsExit) {
  FieldWorld f;
  // Sits on the blade's own object, where the trigger reports of the blade's collider arrive.
  auto* ear = f.blade->AddComponent<BladeEar>();
  const test::FieldTree& tree = f.trees[0];
  std::vector<std::string> steps;
  // The callback records the state at the moment of the event, which could not be seen after the
  // frame because mesh and trigger are switched off later in the same completion.
  tree.source->OnCutFinished += Event<CarriageData&>::Callback(
      [&](CarriageData& c) {
        steps.push_back(std::string("finished by ") + c.gameObject().Name());
        steps.push_back(tree.source->IsCutting ? "source cutting" : "source idle");
        steps.push_back(c.IsCutting ? "truck cutting" : "truck idle");
        steps.push_back(tree.mesh->ActiveSelf() ? "mesh shown" : "mesh hidden");
        steps.push_back(tree.trigger->gameObject().ActiveSelf() ? "trigger on" : "trigger off");
      },
      nullptr, 1);
  ASSERT_GT(FramesToCut(f, tree), 0);
  // Listeners find both cutting flags already cleared while the tree is still visible and its
  // trigger still on. Code that reacts to the event may depend on that order.
  EXPECT_EQ(steps, (std::vector<std::string>{"finished by Truck", "source idle", "truck idle",
                                             "mesh shown", "trigger on"}));
  EXPECT_FALSE(tree.mesh->ActiveSelf());
  EXPECT_EQ(ear->exits, 1) << "the blade hears the switched-off trigger leave";
  // Progress is cleared on completion, so the regrown tree needs a full cut again.
  EXPECT_FLOAT_EQ(tree.skin->t, 0.0f);
  // The truck is still remembered after the cut; the direction of the fall is taken from it.
  EXPECT_EQ(tree.skin->carriage.get(), &f.Truck());
}

TEST(TreeSkin, TheTruckIsHeldWhileItCutsAndRecoversAfterwards) {
  FieldWorld f;
  CarriageData& truck = f.Truck();
  f.DriveTo(FieldWorld::AtBlade(kTreeZ), 2);
  EXPECT_TRUE(truck.IsCutting);
  EXPECT_TRUE(f.trees[0].source->IsCutting);
  EXPECT_FLOAT_EQ(truck.moveSpeedCoef, 0.0f);
  EXPECT_FLOAT_EQ(truck.MoveSpeed(), 0.0f);
  // 0.7 s outlasts the 0.6 s cut, so the truck is already free and has had a few frames to
  // recover.
  f.Run(0.7f);
  EXPECT_FALSE(truck.IsCutting);
  const float after = truck.moveSpeedCoef;
  EXPECT_GT(after, 0.0f);
  f.Run(1.0f);
  EXPECT_GT(truck.moveSpeedCoef, after);
  // Recovery closes a share of the remaining gap each frame, so after another second the speed is
  // higher but still short of full.
  EXPECT_LT(truck.moveSpeedCoef, 1.0f);
}

TEST(TreeSkin, AFullTruckNeitherCutsNorIsHeld) {
  FieldWorld f;
  CarriageData& truck = f.Truck();
  // Set before the blade arrives, because space matters at the start of a cut. The 60 frames that
  // follow are 1.2 s, twice what the cut would need.
  truck.SetHasSpace(false);
  f.DriveTo(FieldWorld::AtBlade(kTreeZ), 60);
  EXPECT_FALSE(truck.IsCutting);
  EXPECT_FALSE(f.trees[0].source->IsCutting);
  EXPECT_FLOAT_EQ(truck.moveSpeedCoef, 1.0f);
  EXPECT_TRUE(f.trees[0].trigger->gameObject().ActiveSelf());
  EXPECT_TRUE(f.Haptics().vibrations.empty());
}

TEST(TreeSkin, ATruckThatFillsMidCutCutsOnAndRecoversMeanwhile) {
  FieldWorld f;
  CarriageData& truck = f.Truck();
  // The cut must already be running, and the truck held at zero, before the truck is marked full.
  f.DriveTo(FieldWorld::AtBlade(kTreeZ), 5);
  ASSERT_FLOAT_EQ(truck.moveSpeedCoef, 0.0f);
  truck.SetHasSpace(false);  // another producer filled it
  f.Run(0.2f);
  EXPECT_TRUE(truck.IsCutting);
  // Ten frames of 0.02 s from zero give 1 - 0.98^10, about 0.18, which clears the 0.1 asked for.
  EXPECT_GT(truck.moveSpeedCoef, 0.1f) << "lerp towards 1 at dt per frame";
  f.Run(0.5f);
  EXPECT_FALSE(f.trees[0].trigger->gameObject().ActiveSelf()) << "the cut completes";
  EXPECT_EQ(f.Loaded(), 0) << "the full truck refuses the logs";
}

TEST(TreeSkin, LeavingHalfCutKeepsTheProgressAndComingBackCompletesTheRest) {
  FieldWorld f;
  const test::FieldTree& tree = f.trees[0];
  CarriageData& truck = f.Truck();
  f.DriveTo(FieldWorld::AtBlade(kTreeZ), 16);  // about 0.3 s
  f.DriveTo(0.0f, 2);
  EXPECT_FALSE(truck.IsCutting);
  EXPECT_FALSE(tree.source->IsCutting);
  const float kept = tree.skin->t;
  // 16 frames of 0.02 s make 0.32 s; the margin covers the frames in which entry and exit are
  // reported.
  EXPECT_NEAR(kept, 0.32f, 0.03f);
  f.Run(1.0f);
  // Progress neither decays nor grows while the blade is away.
  EXPECT_FLOAT_EQ(tree.skin->t, kept);
  const int frames = FramesToCut(f, tree);
  // With 0.32 s kept, 0.28 s remain, which is 14 frames. Starting over would take 30.
  EXPECT_NEAR(frames * kDt, 0.6f - kept, kDt * 1.5f);
  EXPECT_EQ(f.Haptics().vibrations, (std::vector<int>{10, 10})) << "one per start";
}

TEST(TreeSkin, AnExitAndAnEnterInOneFrameGoOnWithOneCut) {
  FieldWorld f;
  const test::FieldTree& tree = f.trees[0];
  CarriageData& truck = f.Truck();
  f.DriveTo(FieldWorld::AtBlade(kTreeZ), 10);
  // The blade bounces out and in between two frames: the trigger hears exit then enter.
  const size_t before = f.GetGame().LiveSequenceCount();
  // The handlers are called directly, in the order of the two reports, so that no frame runs
  // between them.
  tree.skin->OnCarriageExit(truck);
  tree.skin->OnCarriageEnter(truck);
  EXPECT_EQ(f.GetGame().LiveSequenceCount(), before) << "the new cut replaces the running one";
  const float kept = tree.skin->t;
  int frames = 0;
  while (!Cut(tree) && frames < 100) {
    f.GetGame().Frame(kDt);
    ++frames;
  }
  // Two cuts running at once would both add to t and finish in half the frames: about 10 instead
  // of 20 when 0.2 s is done.
  EXPECT_NEAR(frames * kDt, 0.6f - kept, kDt * 1.5f) << "not twice as fast";
  EXPECT_EQ(f.Haptics().vibrations, (std::vector<int>{10, 10}));
  EXPECT_EQ(f.Loaded(), 2) << "one yield";
}

TEST(TreeSkin, RegrowthWaitsSevenSecondsAndADrawnShareOnlyWhileTheAreaAllows) {
  FieldWorld f;
  // The draw is added to the fixed seven seconds: 7 + 1.5 = 8.5 s of waiting.
  f.random->value = 1.5f;
  const test::FieldTree& tree = f.trees[0];
  ASSERT_GT(FramesToCut(f, tree), 0);
  // The fall comes first, so the random source is still untouched in the frame that completes the
  // cut.
  EXPECT_EQ(f.random->draws, 0) << "drawn when the wait starts";
  EXPECT_TRUE(tree.skin->IsRegrowing());
  // The truck stays in the jungle: the stump waits.
  f.Run(12.0f);
  EXPECT_FALSE(f.jungle->CanGrow());
  EXPECT_FLOAT_EQ(tree.skin->GrowElapsed(), 0.0f);
  EXPECT_EQ(f.random->draws, 1);
  EXPECT_FLOAT_EQ(tree.skin->GrowDelayDrawn(), 8.5f);
  ASSERT_EQ(tree.skin->gameObject().transform().ChildCount(), 2u) << "visual and stump";
  // Out of the jungle the delay runs.
  f.DriveTo(-10.0f);
  EXPECT_TRUE(f.jungle->CanGrow());
  // 8.3 s stops just short of the 8.5 s delay and the next 0.4 s passes it, which brackets the
  // moment growth starts.
  f.Run(8.3f);
  EXPECT_TRUE(tree.skin->IsRegrowing());
  f.Run(0.4f);
  EXPECT_EQ(f.random->draws, 1) << "drawn once";
  EXPECT_FALSE(tree.mesh->ActiveSelf()) << "the growing copy plays first";
  f.Run(3.1f);
  EXPECT_TRUE(tree.mesh->ActiveSelf());
  EXPECT_TRUE(tree.trigger->gameObject().ActiveSelf());
  EXPECT_FALSE(tree.skin->IsRegrowing());
  EXPECT_EQ(tree.skin->gameObject().transform().ChildCount(), 1u) << "the copies are gone";
}

TEST(TreeSkin, ASourceWithoutAnAreaGrowsBackAsIfAllowed) {
  FieldWorld f;
  // A draw of zero leaves the bare seven-second delay, so the three waits below can be added up
  // with 0.1 s to spare on the last two.
  f.random->value = 0.0f;
  const test::FieldTree& tree = f.trees[0];
  tree.source->resourcesAreaData = nullptr;
  ASSERT_GT(FramesToCut(f, tree), 0);
  f.Run(2.5f + 7.1f + 3.1f);  // fall, delay, growth: the truck never left
  EXPECT_TRUE(tree.mesh->ActiveSelf());
}

TEST(TreeSkin, TheTreeFallsAwayFromTheTruckOnTheGround) {
  // The place of the truck and the direction the fallen tree must face. In the first case the step
  // from truck to tree is 2.5 along z plus a height difference that must drop out, leaving (0, 0,
  // 1). In the last case the flat step is zero and gives no direction.
  struct Case {
    glm::vec3 truck;
    glm::vec3 facing;
  };
  // From behind and below, from the side, and from the tree's own point (the template's turn).
  for (const Case& c : {Case{{0, -3, 17.5f}, {0, 0, 1}}, Case{{-4, 0, 20}, {1, 0, 0}},
                        Case{{0, 0, 20}, {0, 0, 1}}}) {
    FieldWorld f;
    const test::FieldTree& tree = f.trees[0];
    f.DriveTo(FieldWorld::AtBlade(kTreeZ), 3);
    // The skin remembers the truck that started the cut; here one standing at the case's place.
    GameObject& other = f.w.scene->CreateObject("Other");
    other.transform().SetPosition(c.truck);
    // Replaced after the cut has begun, because the blade's entry stores the real truck here.
    tree.skin->carriage = other.AddComponent<CarriageData>();
    f.Run(0.7f);
    ASSERT_TRUE(Cut(tree));
    GameObject* fall = nullptr;
    for (Transform* child : tree.skin->transform().Children())
      if (child->gameObject().Name() == "TreeFall") fall = &child->gameObject();
    ASSERT_NE(fall, nullptr);
    const glm::vec3 forward = fall->transform().Forward();
    EXPECT_NEAR(forward.x, c.facing.x, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.z, c.facing.z, 1e-4f);
    f.Run(2.6f);
    for (Transform* child : tree.skin->transform().Children())
      EXPECT_NE(child->gameObject().Name(), "TreeFall") << "gone after its 2.5 s";
  }
}

TEST(TreeSkin, TheShakerRocksTheVisualsOnlyWhileTheTreeIsCut) {
  FieldWorld f;
  const test::FieldTree& tree = f.trees[0];
  auto* holder = tree.mesh->AddComponent<TreeSkinManager>();
  // The shaker reaches the skin through this holder, and learns from treeData whether a cut is
  // running.
  holder->_treeSkin = tree.skin;
  auto* shaker = tree.source->gameObject().AddComponent<TreeShaker>();
  shaker->treeSkinManager = holder;
  shaker->treeData = tree.source;
  shaker->amount = 6.0f;
  shaker->speed = 25.0f;
  f.DriveTo(FieldWorld::AtBlade(kTreeZ), 10);
  EXPECT_TRUE(shaker->isShaking);
  // Rounding can push the cosine slightly past 1, where acos returns NaN; the clamp keeps the
  // angle a number. It is the tilt from upright, bounded by the amount of 6 degrees.
  const float angle = glm::degrees(std::acos(std::clamp(tree.mesh->transform().Up().y, -1.f, 1.f)));
  EXPECT_LE(angle, 6.0f + 1e-3f);
  EXPECT_GT(angle, 0.0f);
  f.DriveTo(0.0f, 2);
  EXPECT_FALSE(shaker->isShaking);
  EXPECT_NEAR(tree.mesh->transform().Up().y, 1.0f, 1e-5f);
}

TEST(RockShaker, ARockShrinksAtMostNineteenStepsKeepsItWhenLeftAndRestoresWhenBroken) {
  // No trees and one rock at z 20, so the truck meets nothing else.
  FieldWorld f({}, {2, 6, 0}, {20.0f});
  test::FieldRock& rock = f.rocks[0];
  rock.skin->cuttingDuration = 100.0f;  // a rock that takes long: the shrink stops at 19
  rock.skin->defaultCuttingDuration = 100.0f;
  EXPECT_FALSE(rock.endEffect->ActiveSelf()) << "hidden when created";
  // Kept as the base for the expected sizes: n shrinks of 3% leave full * 0.97^n.
  const glm::vec3 full = rock.holder->transform().LocalScale();

  f.Truck().transform().SetPosition({6, 0, FieldWorld::AtBlade(20.0f)});
  f.Run(0.35f);  // 0.1 s steps: three shrinks
  EXPECT_TRUE(rock.shaker->isShaking);
  EXPECT_EQ(rock.shaker->scaleCount, 3);
  // Three steps leave 0.97^3, about 0.913 of the full size.
  EXPECT_NEAR(rock.holder->transform().LocalScale().x, full.x * std::pow(0.97f, 3.0f), 1e-4f);
  EXPECT_LE(std::abs(rock.holder->transform().Position().y), 5.0f / 10.0f + 1e-4f);

  f.Truck().transform().SetPosition({6, 0, -10});  // the blade leaves: the size stays
  f.Run(0.5f);
  EXPECT_FALSE(rock.shaker->isShaking);
  EXPECT_EQ(rock.shaker->scaleCount, 3);
  EXPECT_NEAR(rock.holder->transform().LocalScale().x, full.x * std::pow(0.97f, 3.0f), 1e-4f);
  EXPECT_FLOAT_EQ(rock.holder->transform().Position().y, 0.0f);
  EXPECT_NEAR(rock.holder->transform().Up().y, 1.0f, 1e-5f);

  f.Truck().transform().SetPosition({6, 0, FieldWorld::AtBlade(20.0f)});
  // Five seconds hold about 50 steps, far more than the limit, so the size must have stopped
  // falling: 0.97^19 is about 0.561, and one more shrink would make it 0.544.
  f.Run(5.0f);
  EXPECT_GE(rock.shaker->scaleCount, 20);
  EXPECT_NEAR(rock.holder->transform().LocalScale().x, full.x * std::pow(0.97f, 19.0f), 1e-4f)
      << "the step that reaches maxScaleCount does not shrink";

  // The progress made so far already exceeds a duration of zero, so the next check completes the
  // cut.
  rock.skin->cuttingDuration = 0.0f;  // now it breaks
  f.Run(0.1f);
  EXPECT_FALSE(rock.skin->skinTrigger->gameObject().ActiveSelf());
  EXPECT_EQ(rock.shaker->scaleCount, 0);
  // An exact comparison: undoing the shrinks one by one could leave rounding differences.
  EXPECT_EQ(rock.holder->transform().LocalScale(), full);
  EXPECT_TRUE(rock.endEffect->ActiveSelf());
  EXPECT_EQ(f.Truck().MaterialStackCount("Wood"), 0) << "the rock has no producer here";
}

TEST(TreeDropSpeedManager, TheFallSpeedsUpWithTheBladePowerAndKeepsItsValueBeyondIt) {
  struct Case {
    int power;
    float dropSpeed;
  };
  for (const Case c :
       {Case{0, 1.0f}, Case{1, 1.5f}, Case{2, 2.0f}, Case{3, 0.75f}, Case{-1, 0.75f}}) {
    // Filled in by the setup callback, which runs while the world is being built, and read once
    // the world is complete.
    Animator* animator = nullptr;
    test::TruckWorld w({2, 6, c.power}, [&](CarriageData& truck) {
      GameObject& fall = truck.gameObject().GetScene().CreateObject("TreeFall");
      animator = fall.AddComponent<Animator>();
      // Written before the manager is added, so a power outside 0..2 shows up as this value left
      // untouched.
      animator->SetFloat(TreeDropSpeedManager::kDropSpeed, 0.75f);  // the animation's own value
      fall.AddComponent<TreeDropSpeedManager>()->cutAnimator = animator;
    });
    // Inside the range the speed is 1 + 0.5 * power. The parameter is read by its literal name, so
    // a changed kDropSpeed fails here.
    EXPECT_FLOAT_EQ(animator->GetFloat("DropSpeed"), c.dropSpeed) << "power " << c.power;
  }
}

}  // namespace
}  // namespace hw
