/*
 * An outline's color and width, both readable from content.
 */
#include "platform/Outline.h"

#include "platform/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(Outline)

void Outline::Reflect(Fields& f) {
  f("color", color);
  f("width", width);
}

}  // namespace hw
