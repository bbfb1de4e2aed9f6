/*
 * Lists Sprite's shape settings by name for whatever Fields object is passed in.
 */
#include "platform/render/Sprite.h"

#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(Sprite)

void Sprite::Reflect(Fields& f) {
  f("shape", shape);
  f("cornerRadius", cornerRadius);
  f("border", border);
}

}  // namespace hw
