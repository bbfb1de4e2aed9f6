#include "platform/ui/LayoutElement.h"

#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(LayoutElement)

void LayoutElement::Reflect(Fields& f) {
  f("ignoreLayout", ignoreLayout);
}

}  // namespace hw
