/*
 * Exposes the outline's colour and width under their content names.
 */
#include "platform/render/Outline.h"

#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(Outline)

void Outline::Reflect(Fields& f) {
  f("color", color);
  f("width", width);
}

}  // namespace hw
