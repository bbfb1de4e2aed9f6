/*
 * Turns the settings of a row and the sizes of its children into anchored positions. LateUpdate
 * decides whether anything the row reads has changed and calls Apply, which measures the whole row
 * first and then places the entries from left to right. Apply ends by taking the change flag its
 * own setters raised and storing the settings it used, so the next frame compares against this
 * layout.
 */
#include "platform/ui/RowLayout.h"

#include <vector>

#include "platform/content/NamedEnum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(RowLayout)

namespace {
const char* const kAlignNames[] = {"left", "center", "right"};
const char* const kVerticalNames[] = {"top", "middle", "bottom"};
}  // namespace

void RowLayout::Reflect(Fields& f) {
  f("spacing", spacing);
  f("padding", padding);
  NamedEnumField(f, "childAlignment", childAlignment, kAlignNames);
  NamedEnumField(f, "childVerticalAlignment", childVerticalAlignment, kVerticalNames);
}

void RowLayout::OnEnable() {
  pending_ = true;
}

void RowLayout::LateUpdate() {
  if (!area_) area_ = gameObject().GetComponent<RectTransform>();
  // the area's change flags are taken every frame, so that they describe this frame only
  const bool changed = area_ ? area_->ConsumeLayoutChange() : true;
  // Comparing the settings catches writes to the public fields, which raise no flag of their own.
  if (changed || pending_ || !(Current() == laidOut_)) Apply();
}

void RowLayout::Apply() {
  RectTransform* own = gameObject().GetComponent<RectTransform>();
  const glm::vec2 area = own ? own->Size() : glm::vec2(0.0f);
  std::vector<RectTransform*> entries;
  CollectLayoutEntries(transform(), entries);
  float total = 0.0f;
  for (size_t i = 0; i < entries.size(); ++i)
    total += entries[i]->SizeDelta().x + (i ? spacing : 0.0f);
  const float inner = area.x - padding.x - padding.y;
  // With a width of 300, side paddings of 10 and a total of 220, inner is 280: x starts at 10
  // (left), 40 (center) or 70 (right).
  float x = padding.x;
  if (childAlignment == TextAlign::Center) x += (inner - total) * 0.5f;
  if (childAlignment == TextAlign::Right) x += inner - total;
  for (RectTransform* rt : entries) {
    const glm::vec2 size = rt->SizeDelta();
    float y;  // bottom edge, from the row's bottom
    switch (childVerticalAlignment) {
      case TextVerticalAlign::Top:
        y = area.y - padding.z - size.y;
        break;
      case TextVerticalAlign::Middle:
        y = padding.w + (area.y - padding.z - padding.w - size.y) * 0.5f;
        break;
      default:
        y = padding.w;
        break;
    }
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // x and y are the child's bottom-left corner, while anchoredPosition places its pivot.
    rt->SetAnchoredPosition(glm::vec2(x, y) + rt->Pivot() * size);
    x += size.x + spacing;
  }
  if (own) own->ConsumeLayoutChange();  // what this layout set is no change to lay out again
  laidOut_ = Current();
  pending_ = false;
  ++layouts_;
}

}  // namespace hw
