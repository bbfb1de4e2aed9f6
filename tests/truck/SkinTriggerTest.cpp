/*
 * Drives a whole truck through a tree's trigger volume and reads what a listening CarriageEar
 * heard, to show that only the blade is reported and that a hidden trigger stays silent.
 */
#include <gtest/gtest.h>

#include "truck/TriggerFixture.h"
#include "truck/Triggers.h"

namespace hw {
namespace {

using test::CarriageEar;
using test::TriggerWorld;

TEST(SkinTrigger, OnlyTheBladeBodyCountsAndAHiddenTriggerReportsNothing) {
  TriggerWorld w;
  auto& tree = w.Volume<TreeSkinTrigger>("Tree", {0, 1, 30}, {2, 4, 2});
  CarriageEar ear;
  ear.Listen(tree);
  // The whole truck passes through the tree's volume: only the blade is reported.
  for (float z = 20; z <= 40; z += 0.5f) w.DriveTo({0, 0, z});
  EXPECT_EQ(ear.heard.front(), "enter");
  EXPECT_EQ(ear.Count("enter"), 1u);
  EXPECT_EQ(ear.Count("exit"), 1u);
  EXPECT_GT(ear.Count("stay"), 0u);
  for (CarriageData* c : ear.carriages) EXPECT_EQ(c, w.truck);
  CarriageData* found = nullptr;
  EXPECT_FALSE(tree.GetCarriageData(*w.body->GetComponent<Collider>(), found));

  tree.SetActive(false);
  EXPECT_FALSE(tree.gameObject().ActiveSelf());
  ear.heard.clear();
  w.DriveTo({0, 0, 28}, 2);
  EXPECT_TRUE(ear.heard.empty());
  tree.SetActive(true);
  // The truck has not moved since the silent frames, so this enter shows the blade was in reach
  // and hiding caused the silence.
  w.game.Frame(0.02f);
  EXPECT_EQ(ear.heard, (std::vector<std::string>{"enter"}));
}

}  // namespace
}  // namespace hw
