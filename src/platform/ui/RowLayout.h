#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/ui/UiText.h"

namespace hw {

// Lines up the active children of its object (those with a RectTransform and without an
// ignoring LayoutElement) from left to right inside its RectTransform, `spacing` apart, inside
// `padding` (left, right, top, bottom). Children keep their sizes; the row takes over their
// anchors and anchoredPosition. The row is applied every frame after Update (LateUpdate) and
// whenever Apply() is called.
class RowLayout : public Component {
  HW_COMPONENT(RowLayout)
 public:
  void Reflect(Fields& fields) override;
  void LateUpdate() override { Apply(); }

  void Apply();

  float spacing = 12.0f;
  glm::vec4 padding{0.0f};
  TextAlign childAlignment = TextAlign::Left;
  TextVerticalAlign childVerticalAlignment = TextVerticalAlign::Top;
};

}  // namespace hw
