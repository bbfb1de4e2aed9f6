/*
 * Binds the text's fields to their content names and reports a new text to the parent's layout.
 */
#include "platform/ui/UiText.h"

#include "platform/content/NamedEnum.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(UiText)

namespace {
// Same order as TextAlign's values.
const char* const kAlignNames[] = {"left", "center", "right"};
const char* const kVerticalNames[] = {"top", "middle", "bottom"};
}  // namespace

void UiText::Reflect(Fields& f) {
  f("text", text);
  f("fontSize", fontSize);
  f("color", color);
  NamedEnumField(f, "alignment", alignment, kAlignNames);
  NamedEnumField(f, "verticalAlignment", verticalAlignment, kVerticalNames);
  f("bold", bold);
  f("wrap", wrap);
  f("outlineWidth", outlineWidth);
  f("outlineColor", outlineColor);
}

void UiText::SetText(std::string t) {
  // An unchanged text returns early, so setting it every frame causes no new layout.
  if (t == text) return;
  text = std::move(t);
  RectTransform::ChildLayoutChanged(gameObject());
}

}  // namespace hw
