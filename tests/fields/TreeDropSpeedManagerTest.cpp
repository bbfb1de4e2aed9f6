/*
 * Builds a truck world for several blade powers and checks the fall animation's speed: 1 + 0.5 *
 * power within 0..2, otherwise the animator's own value.
 */
#include <gtest/gtest.h>

#include "fields/SourceSkins.h"
#include "support/TruckFixture.h"

namespace hw {
namespace {

TEST(TreeDropSpeedManager, TheFallSpeedsUpWithTheBladePowerAndKeepsItsValueBeyondIt) {
  struct Case {
    int power;
    float dropSpeed;
  };
  for (const Case c :
       {Case{0, 1.0f}, Case{1, 1.5f}, Case{2, 2.0f}, Case{3, 0.75f}, Case{-1, 0.75f}}) {
    Animator* animator = nullptr;
    test::TruckWorld w({2, 6, c.power}, [&](CarriageData& truck) {
      GameObject& fall = truck.gameObject().GetScene().CreateObject("TreeFall");
      animator = fall.AddComponent<Animator>();
      animator->SetFloat(TreeDropSpeedManager::kDropSpeed, 0.75f);  // the animation's own value
      // The animator is linked only after the component exists, so the manager has to set the
      // speed later in the world's construction.
      fall.AddComponent<TreeDropSpeedManager>()->cutAnimator = animator;
    });
    EXPECT_FLOAT_EQ(animator->GetFloat("DropSpeed"), c.dropSpeed) << "power " << c.power;
  }
}

}  // namespace
}  // namespace hw
