/*
 * Takes one rock through a cut, a pause, a second cut and its breaking, by moving the truck's
 * blade on and off it and letting the game run. The shrink steps are kept across the pause and
 * undone only when the rock breaks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fields/FieldFixture.h"

namespace hw {
namespace {

using test::FieldWorld;

TEST(RockShaker, ARockShrinksAtMostNineteenStepsKeepsItWhenLeftAndRestoresWhenBroken) {
  FieldWorld f({}, {2, 6, 0}, {20.0f});
  test::FieldRock& rock = f.rocks[0];
  rock.skin->cuttingDuration = 100.0f;  // a rock that takes long: the shrink stops at 19
  rock.skin->defaultCuttingDuration = 100.0f;
  EXPECT_FALSE(rock.endEffect->ActiveSelf()) << "hidden when created";
  const glm::vec3 full = rock.holder->transform().LocalScale();

  // Set directly because DriveTo would put the truck at x 0, while the rocks stand at x 6.
  f.Truck().transform().SetPosition({6, 0, FieldWorld::AtBlade(20.0f)});
  f.Run(0.35f);  // 0.1 s steps: three shrinks
  EXPECT_TRUE(rock.shaker->isShaking);
  EXPECT_EQ(rock.shaker->scaleCount, 3);
  // Each step multiplies the size by 0.97, so a width of 2 is about 1.825 after three.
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
  f.Run(5.0f);
  // Five seconds give about 50 more steps, well past the limit.
  EXPECT_GE(rock.shaker->scaleCount, 20);
  EXPECT_NEAR(rock.holder->transform().LocalScale().x, full.x * std::pow(0.97f, 19.0f), 1e-4f)
      << "the step that reaches maxScaleCount does not shrink";

  rock.skin->cuttingDuration = 0.0f;  // now it breaks
  f.Run(0.1f);
  EXPECT_FALSE(rock.skin->skinTrigger->gameObject().ActiveSelf());
  EXPECT_EQ(rock.shaker->scaleCount, 0);
  // Compared exactly: the full size comes back without rounding left over.
  EXPECT_EQ(rock.holder->transform().LocalScale(), full);
  EXPECT_TRUE(rock.endEffect->ActiveSelf());
  EXPECT_EQ(f.Truck().MaterialStackCount("Wood"), 0) << "the rock has no producer here";
}

}  // namespace
}  // namespace hw
