/*
 * Hands WorldText's settings to a Fields object one by one, each under the same name as its
 * member.
 */
#include "platform/render/WorldText.h"

#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(WorldText)

void WorldText::Reflect(Fields& f) {
  f("text", text);
  f("fontSize", fontSize);
  f("color", color);
  f("bold", bold);
  f("faceCamera", faceCamera);
  f("outlineWidth", outlineWidth);
  f("outlineColor", outlineColor);
}

}  // namespace hw
