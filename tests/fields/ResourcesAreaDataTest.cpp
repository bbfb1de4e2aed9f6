#include <gtest/gtest.h>

#include "fields/FieldFixture.h"

namespace hw {
namespace {

using test::FieldWorld;

TEST(ResourcesAreaData, CanGrowIsFalseWhileAnyTruckColliderIsInside) {
  FieldWorld f;  // the jungle's volume spans z 10..30
  ResourcesAreaData& jungle = *f.jungle;
  f.DriveTo(-20.0f, 3);
  EXPECT_TRUE(jungle.CanGrow()) << "never entered";
  EXPECT_EQ(jungle.carriage.get(), nullptr);

  f.DriveTo(8.5f);  // the blade (z 10.7..11.3) is in, the body (z 7..10) is not
  EXPECT_FALSE(jungle.CanGrow());
  EXPECT_EQ(jungle.carriage.get(), &f.Truck());
  f.DriveTo(20.0f, 3);
  EXPECT_FALSE(jungle.CanGrow());

  // The blade leaves (z 30.7..) while the body (z 29..32) stays: the exit sets CanGrow and the
  // body's stay report of the same physics step clears it again.
  f.DriveTo(28.4f);
  EXPECT_FALSE(jungle.CanGrow());
  f.DriveTo(40.0f);
  EXPECT_TRUE(jungle.CanGrow());
}

TEST(ResourcesAreaData, AReportWithoutATruckBeforeOneIsKnownIsIgnored) {
  FieldWorld f;
  ResourcesAreaData& jungle = *f.jungle;
  GameObject& crate = f.w.scene->CreateObject("Crate");
  crate.AddComponent<KinematicBody>();
  crate.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  crate.transform().SetPosition({0, 1, 20});
  f.w.game.Frame(0.02f);
  EXPECT_TRUE(jungle.CanGrow()) << "no truck on the crate: nothing changes";
  EXPECT_EQ(jungle.carriage.get(), nullptr);
  crate.transform().SetPosition({0, 1, -40});
  f.w.game.Frame(0.02f);
  EXPECT_TRUE(jungle.CanGrow());

  // Once the truck is known, any collider's report counts (the area trusts its layers).
  f.DriveTo(20.0f);
  f.DriveTo(-20.0f);
  ASSERT_TRUE(jungle.CanGrow());
  crate.transform().SetPosition({0, 1, 20});
  f.w.game.Frame(0.02f);
  EXPECT_FALSE(jungle.CanGrow());
}

}  // namespace
}  // namespace hw
