/*
 * Binds the picture's fields to their content names and limits the fill set through its setter.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>

#include "platform/content/NamedEnum.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Sprite.h"

namespace hw {

HW_DEFINE_COMPONENT(UiImage)

namespace {
// Same order as FillMethod's values.
const char* const kFillNames[] = {"horizontal", "vertical", "radial"};
}

void UiImage::Reflect(Fields& f) {
  f("sprite", sprite);
  f("color", color);
  f("fillAmount", fillAmount);
  NamedEnumField(f, "fillMethod", fillMethod, kFillNames, &unknownFillMethod);
  f("preserveAspect", preserveAspect);
  f("raycastTarget", raycastTarget);
}

// 1.4 is stored as 1 and -0.2 as 0.
void UiImage::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace hw
