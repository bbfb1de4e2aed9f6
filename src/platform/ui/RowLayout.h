#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace hw {

// Lines up the active children of its object (those with a RectTransform and without an
// ignoring LayoutElement) from left to right inside its RectTransform, `spacing` apart, inside
// `padding` (left, right, top, bottom). Children keep their sizes; the row takes over their
// anchors and anchoredPosition. After Update (LateUpdate) the row lays itself out again when
// something it reads changed since its last layout (RectTransform::ConsumeLayoutChange, or one
// of the fields below); Apply() lays it out at once. Without a RectTransform of its own the row
// has no area and lays out every frame.
class RowLayout : public Component {
  HW_COMPONENT(RowLayout)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;  // what changed while it was off is laid out at the next LateUpdate
  void LateUpdate() override;

  void Apply();
  uint32_t LayoutCount() const { return layouts_; }  // layouts done so far

  float spacing = 12.0f;
  glm::vec4 padding{0.0f};
  TextAlign childAlignment = TextAlign::Left;
  TextVerticalAlign childVerticalAlignment = TextVerticalAlign::Top;

 private:
  struct Settings {
    float spacing;
    glm::vec4 padding;
    TextAlign childAlignment;
    TextVerticalAlign childVerticalAlignment;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const { return {spacing, padding, childAlignment, childVerticalAlignment}; }

  Ref<RectTransform> area_;  // the RectTransform of this object
  Settings laidOut_{};
  bool pending_ = true;
  uint32_t layouts_ = 0;
};

}  // namespace hw
