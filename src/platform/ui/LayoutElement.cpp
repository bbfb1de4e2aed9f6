#include "platform/ui/LayoutElement.h"

#include "platform/content/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(LayoutElement)

void LayoutElement::Reflect(Fields& f) {
  f("ignoreLayout", ignoreLayout_);
  RectTransform::ChildLayoutChanged(gameObject());  // the flag may have been written
}

void LayoutElement::OnEnable() {
  RectTransform::ChildLayoutChanged(gameObject());
}

void LayoutElement::OnDisable() {
  RectTransform::ChildLayoutChanged(gameObject());
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
  if (ignore == ignoreLayout_) return;
  ignoreLayout_ = ignore;
  RectTransform::ChildLayoutChanged(gameObject());
}

}  // namespace hw
