/*
 * Maps the shared look's colour, texture settings and unlit flag to their content names.
 */
#include "platform/render/Material.h"

#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(Material)

void Material::Reflect(Fields& f) {
  f("color", color);
  f("texture", texture);
  f("textureTiling", textureTiling);
  f("textureOffset", textureOffset);
  f("unlit", unlit);
}

}  // namespace hw
