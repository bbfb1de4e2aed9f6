#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace hw {

// Lays the active children of its object (those with a RectTransform and without an ignoring
// LayoutElement) out in a grid inside its RectTransform, in sibling order: left to right along
// a row of `columns` cells, rows from the top down. Every cell is `cellSize` canvas units,
// `spacing` (x between columns, y between rows) apart, inside `padding` (left, right, top,
// bottom); `childAlignment` places the block of columns left, centred or right in the width.
// With `columns` 0 or below, as many columns as fit the width (at least one). Children take the
// cell's size; the grid takes over their anchors, sizeDelta and anchoredPosition. Like
// RowLayout, the grid lays out after Update (LateUpdate) only in a frame where its area, a child
// or its own settings changed, and whenever Apply() is called.
class GridLayout : public Component {
  HW_COMPONENT(GridLayout)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;
  void LateUpdate() override;

  void Apply();
  int ColumnCount() const;  // the columns the grid uses for its current width

  glm::vec2 cellSize{200.0f, 200.0f};
  glm::vec2 spacing{12.0f, 12.0f};
  int columns = 3;
  glm::vec4 padding{0.0f};
  TextAlign childAlignment = TextAlign::Left;

 private:
  struct Settings {
    glm::vec2 cellSize, spacing;
    int columns;
    glm::vec4 padding;
    TextAlign childAlignment;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const { return {cellSize, spacing, columns, padding, childAlignment}; }

  Ref<RectTransform> area_;  // the RectTransform of this object
  Settings laidOut_{};
  bool pending_ = true;
};

}  // namespace hw
