/*
 * Checks the grid that gives factory pieces their resting places: first the geometry CreateStack
 * computes from cell size, cell counts and gap, then the handing out of cells. UseCell and
 * FreeCell share one index that works like a stack pointer, so the cells below it are in use and
 * the one at it is next. CreateStack has to run after the sizes are set, and a grid on which it
 * was never called offers no cell.
 */
#include <gtest/gtest.h>

#include "buildings/Factory.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

// With 2 x 3 x 2 cells the index is x * 6 + z * 3 + y. Cell 7, for example, is x = 1, z = 0, y =
// 1, centred at (1.5, 1.5, -0.5).
TEST(FactoryStack, CellsGoUpEachColumnThenAlongZThenAlongX) {
  Game game;
  Scene& scene = game.NewScene("grid");
  FactoryStack& stack = *scene.CreateObject("Stack").AddComponent<FactoryStack>();
  stack.cellSize = {1, 1, 1};
  stack.cellsCount = {2, 3, 2};
  // The gap widens the steps along x and z but is left out of the centring: the first centre is -1
  // + 0.5 = -0.5 and the next is -0.5 + 1 + 1 = 1.5.
  stack.sp = 1;
  stack.CreateStack();
  ASSERT_EQ(stack.Capacity(), 12);
  // block 2 x 3 x 2 centred on x and z, standing on y = 0: minimum corner (-1, 0, -1)
  const glm::vec3 expected[] = {{-0.5f, 0.5f, -0.5f}, {-0.5f, 1.5f, -0.5f}, {-0.5f, 2.5f, -0.5f},
                                {-0.5f, 0.5f, 1.5f},  {-0.5f, 1.5f, 1.5f},  {-0.5f, 2.5f, 1.5f},
                                {1.5f, 0.5f, -0.5f},  {1.5f, 1.5f, -0.5f},  {1.5f, 2.5f, -0.5f},
                                {1.5f, 0.5f, 1.5f},   {1.5f, 1.5f, 1.5f},   {1.5f, 2.5f, 1.5f}};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(stack.cells[i].center, expected[i]) << i;
    EXPECT_EQ(stack.cells[i].size, glm::vec3(1.0f)) << i;
  }
  EXPECT_FLOAT_EQ(stack.cells[3].center.z - stack.cells[0].center.z, 2.0f) << "z: size + gap";
  EXPECT_FLOAT_EQ(stack.cells[6].center.x - stack.cells[0].center.x, 2.0f) << "x: size + gap";
  EXPECT_FLOAT_EQ(stack.cells[1].center.y - stack.cells[0].center.y, 1.0f) << "y: no gap";
}

TEST(FactoryStack, CellsAreHandedOutInOrderAndGivenBackLastFirst) {
  Game game;
  Scene& scene = game.NewScene("grid");
  FactoryStack& stack = *scene.CreateObject("Stack").AddComponent<FactoryStack>();
  stack.cellSize = {1, 2, 1};
  stack.cellsCount = {1, 2, 1};
  stack.CreateStack();
  EXPECT_TRUE(stack.HasCell());
  // Cells are 2 high and stand on y = 0, so the centres lie at 1 and 3.
  EXPECT_FLOAT_EQ(stack.UseCell().center.y, 1.0f);
  EXPECT_FLOAT_EQ(stack.UseCell().center.y, 3.0f);
  EXPECT_FALSE(stack.HasCell());
  stack.FreeCell();
  EXPECT_TRUE(stack.HasCell());
  EXPECT_FLOAT_EQ(stack.UseCell().center.y, 3.0f) << "the cell given back is the next";
  // Two cells are in use here, so the third call has nothing to give back.
  stack.FreeCell();
  stack.FreeCell();
  stack.FreeCell();
  EXPECT_EQ(stack.currentCellIndex, 0) << "never below 0";

  // CreateStack is not called on this one. CellAt must still answer, with a cell of zero size.
  FactoryStack& none = *scene.CreateObject("None").AddComponent<FactoryStack>();
  EXPECT_FALSE(none.HasCell());
  EXPECT_EQ(none.CellAt(0).size, glm::vec3(0.0f));
}

}  // namespace
}  // namespace hw
