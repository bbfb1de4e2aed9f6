/*
 * Checks that each of the four material components reports its own type key and hands out the
 * stock counter that belongs to it.
 */
#include <gtest/gtest.h>

#include <utility>

#include "core/BuildingMaterial.h"
#include "support/SpineFixture.h"

namespace hw {
namespace {

using test::SpineWorld;

TEST(BuildingMaterial, EachKindNamesItsKeyAndCountsOnItsCounter) {
  SpineWorld w;
  w.Boot();
  Scene& scene = *w.game.ActiveScene();
  GameObject& piece = scene.CreateObject("Pieces");
  const std::pair<BuildingMaterial*, std::pair<const char*, GameResource*>> kinds[] = {
      {piece.AddComponent<WoodData>(), {"Wood", w.assets.woods}},
      {piece.AddComponent<StoneBuildingMaterial>(), {"Stone", w.assets.stones}},
      {piece.AddComponent<WoodPlankMaterial>(), {"WoodPlank", w.assets.woodPlanks}},
      {piece.AddComponent<BrickBuildingMaterial>(), {"Brick", w.assets.bricks}},
  };
  for (const auto& [material, expected] : kinds) {
    EXPECT_STREQ(material->MaterialType(), expected.first);
    // Addresses are compared, so an equal value in another counter would not pass.
    EXPECT_EQ(&material->StockCounter(), expected.second) << expected.first;
    EXPECT_EQ(material->requiredCells, 4);
  }
  // The first row is wood, so 5 written through its counter must be what Woods reads.
  kinds[0].first->StockCounter().setValue(5);
  EXPECT_EQ(Woods::Value(), 5);
}

}  // namespace
}  // namespace hw
