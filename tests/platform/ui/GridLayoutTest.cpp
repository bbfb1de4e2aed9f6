/*
 * Checks where GridLayout puts its items and how many columns it uses. Each test starts from a
 * fresh canvas with one empty grid, sets the layout's public fields, adds items as children and
 * lets the layout run, through a frame or a direct Apply(). Positions are read back through
 * Corner(), with y growing downwards, so the expected values are plain sums of padding, cells and
 * gaps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/PlatformTypes.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace hw {
namespace {

// A shop panel: a 660 x 900 grid in the middle of a 720 x 1280 canvas.
struct ShopGrid : ::testing::Test {
  Game game;
  // Members are initialised in the order they are declared: the grid needs the canvas, and the
  // canvas needs the scene.
  Scene& scene = game.NewScene("shop");
  GameObject& canvas = MakeCanvas();
  GameObject& grid = Element("Grid", canvas, {660, 900});
  GridLayout& layout = *grid.AddComponent<GridLayout>();

  GameObject& MakeCanvas() {
    GameObject& o = scene.CreateObject("Canvas");
    o.AddComponent<Canvas>();
    return o;
  }
  GameObject& Element(const std::string& name, GameObject& parent, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name, &parent.transform());
    o.AddComponent<RectTransform>()->SetSizeDelta(size);
    return o;
  }
  // An item's top-left corner in the grid's space, from the grid's top-left corner.
  glm::vec2 Corner(GameObject& item) {
    const RectTransform::Rect gridRect = grid.GetComponent<RectTransform>()->LocalRect();
    const auto* rt = item.GetComponent<RectTransform>();
    // CanvasPosition() is where the item's pivot is, so the inverse of the grid's matrix brings it
    // into the space LocalRect() is measured in.
    const glm::vec2 pivot =
        glm::vec2(glm::inverse(grid.GetComponent<RectTransform>()->CanvasMatrix()) *
                  glm::vec3(rt->CanvasPosition(), 1.0f));
    // From the pivot to the corner: for a 200 x 240 item with pivot {0, 0} the step is {0, 240},
    // with {0.5, 0.5} it is {-100, 120}.
    const glm::vec2 topLeft = pivot + glm::vec2(-rt->Pivot().x, 1.0f - rt->Pivot().y) * rt->Size();
    return {topLeft.x - gridRect.min.x, gridRect.Max().y - topLeft.y};
  }
};

TEST_F(ShopGrid, ItemsFillRowsFromTheTopLeftInOrderSkippingHiddenAndIgnoredOnes) {
  layout.cellSize = {200, 240};
  layout.spacing = {30, 20};
  layout.columns = 3;
  layout.padding = {0, 0, 10, 0};
  std::vector<GameObject*> items;
  for (int i = 0; i < 7; ++i) items.push_back(&Element("Item" + std::to_string(i), grid, {50, 50}));
  items[2]->SetActive(false);
  items[4]->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  items[4]->GetComponent<RectTransform>()->SetAnchoredPosition({-5, -5});
  items[1]->GetComponent<RectTransform>()->SetPivot({0, 0});  // pivots do not move the cells
  game.Frame(0.02f);  // the grid applies itself after Update

  // Columns start every 200 + 30 units, at 0, 230 and 460; the second row starts at 10 + 240 + 20
  // = 270.
  const struct {
    int item;
    glm::vec2 corner;
  } placed[] = {{0, {0, 10}}, {1, {230, 10}}, {3, {460, 10}}, {5, {0, 270}}, {6, {230, 270}}};
  for (const auto& p : placed) {
    EXPECT_FLOAT_EQ(Corner(*items[p.item]).x, p.corner.x) << p.item;
    EXPECT_FLOAT_EQ(Corner(*items[p.item]).y, p.corner.y) << p.item;
    EXPECT_EQ(items[p.item]->GetComponent<RectTransform>()->Size(), glm::vec2(200, 240)) << p.item;
  }
  EXPECT_EQ(items[4]->GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(-5, -5));
  EXPECT_EQ(items[4]->GetComponent<RectTransform>()->SizeDelta(), glm::vec2(50, 50));

  items[4]->GetComponent<LayoutElement>()->SetIgnoreLayout(false);  // back in its place
  layout.Apply();
  // Item 4 takes the first cell of the second row, which pushes 5 and 6 one column to the right.
  EXPECT_FLOAT_EQ(Corner(*items[4]).x, 0);
  EXPECT_FLOAT_EQ(Corner(*items[5]).x, 230);
  EXPECT_FLOAT_EQ(Corner(*items[6]).x, 460);
}

TEST_F(ShopGrid, FlexibleColumnsFitTheWidthAndAlignmentPlacesTheBlock) {
  layout.cellSize = {200, 200};
  layout.spacing = {30, 30};
  // Zero columns means as many as fit: three cells and two gaps need exactly 660, so 659 drops to
  // two. A width of 100 still gives one column, and a set count of 4 holds however narrow the grid
  // is.
  const struct {
    int columns;
    float width;
    int used;
  } cases[] = {{0, 660, 3}, {0, 659, 2}, {0, 430, 2}, {0, 100, 1}, {4, 100, 4}};
  for (const auto& c : cases) {
    layout.columns = c.columns;
    grid.GetComponent<RectTransform>()->SetSizeDelta(
        {c.width, grid.GetComponent<RectTransform>()->SizeDelta().y});
    EXPECT_EQ(layout.ColumnCount(), c.used) << c.columns << " columns in " << c.width;
  }
  grid.GetComponent<RectTransform>()->SetSizeDelta(
      {660, grid.GetComponent<RectTransform>()->SizeDelta().y});
  layout.columns = 3;
  layout.childAlignment = TextAlign::Center;
  GameObject& a = Element("A", grid, {1, 1});
  GameObject& b = Element("B", grid, {1, 1});
  layout.Apply();
  EXPECT_FLOAT_EQ(Corner(a).x, 115);  // two cells and a gap, 430 wide, centred in 660
  EXPECT_FLOAT_EQ(Corner(b).x, 345);
  layout.childAlignment = TextAlign::Right;
  layout.Apply();
  // The block now ends at the grid's right edge, so its last cell starts at 660 - 200.
  EXPECT_FLOAT_EQ(Corner(b).x, 460);

  TypeRegistry types;
  RegisterPlatformTypes(types);
  EXPECT_NE(types.FindComponent("GridLayout"), nullptr);
}

}  // namespace
}  // namespace hw
