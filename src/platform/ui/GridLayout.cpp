/*
 * Places the entries found by CollectLayoutEntries in rows of equal cells by writing their
 * anchors, sizeDelta and anchoredPosition. LateUpdate decides whether a frame needs this, from the
 * area's change flags, `pending_` and a comparison of the settings with those last laid out. Apply
 * does the work and then brings all three up to date, so that its own writes cause no further
 * pass.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/content/NamedEnum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(GridLayout)

namespace {
const char* const kAlignNames[] = {"left", "center", "right"};
}

void GridLayout::Reflect(Fields& f) {
  f("cellSize", cellSize);
  f("spacing", spacing);
  f("columns", columns);
  f("padding", padding);
  NamedEnumField(f, "childAlignment", childAlignment, kAlignNames);
}

int GridLayout::ColumnCount() const {
  if (columns > 0) return columns;
  const auto* own = gameObject().GetComponent<RectTransform>();
  const float inner = (own ? own->Size().x : 0.0f) - padding.x - padding.y;
  const float pitch = cellSize.x + spacing.x;
  // Negated so that a NaN pitch also ends here with one column.
  if (!(pitch > 0.0f)) return 1;
  // n cells take n * cell + (n - 1) * spacing
  const float fit = std::floor((inner + spacing.x) / pitch);
  // An inner width of 640 with cells of 200 and spacing 12 gives floor(652 / 212) = 3. The cap
  // keeps the cast within int when the pitch is tiny.
  return fit >= 1.0f ? static_cast<int>(std::min(fit, 10000.0f)) : 1;
}

void GridLayout::OnEnable() {
  pending_ = true;
}

void GridLayout::LateUpdate() {
  if (!area_) area_ = gameObject().GetComponent<RectTransform>();
  // the area's change flags are taken every frame, so that they describe this frame only
  const bool changed = area_ ? area_->ConsumeLayoutChange() : true;
  // Without a RectTransform `changed` is true, so such a grid is laid out every frame.
  if (changed || pending_ || !(Current() == laidOut_)) Apply();
}

void GridLayout::Apply() {
  RectTransform* own = gameObject().GetComponent<RectTransform>();
  const glm::vec2 area = own ? own->Size() : glm::vec2(0.0f);
  std::vector<RectTransform*> entries;
  CollectLayoutEntries(transform(), entries);
  const int cols = ColumnCount();
  // The block is only as wide as its fullest row: two entries in a grid of three columns are
  // centred as two.
  const int used = std::min(cols, static_cast<int>(entries.size()));
  const float width = used * cellSize.x + std::max(used - 1, 0) * spacing.x;
  const float inner = area.x - padding.x - padding.y;
  float left = padding.x;
  if (childAlignment == TextAlign::Center) left += (inner - width) * 0.5f;
  if (childAlignment == TextAlign::Right) left += inner - width;
  for (size_t i = 0; i < entries.size(); ++i) {
    RectTransform* rt = entries[i];
    const int column = static_cast<int>(i % cols);
    const int row = static_cast<int>(i / cols);
    const float x = left + column * (cellSize.x + spacing.x);
    const float top = area.y - padding.z - row * (cellSize.y + spacing.y);
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // A new size sets the change flag on this grid's own RectTransform, which is why it is
    // consumed after the loop.
    rt->SetSizeDelta(cellSize);
    // With both anchors at the area's bottom-left, anchoredPosition is where the pivot lands: the
    // cell's lower-left corner plus the pivot's share of the cell. For x 212, top 640, a 200 x 200
    // cell and pivot 0.5 that is (312, 540).
    rt->SetAnchoredPosition(glm::vec2(x, top - cellSize.y) + rt->Pivot() * cellSize);
  }
  if (own) own->ConsumeLayoutChange();  // what this layout set is no change to lay out again
  laidOut_ = Current();
  pending_ = false;
}

}  // namespace hw
