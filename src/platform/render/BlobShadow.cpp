/*
 * Gives the shadow's radius, opacity and ground height their content names.
 */
#include "platform/render/BlobShadow.h"

#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(BlobShadow)

void BlobShadow::Reflect(Fields& f) {
  f("radius", radius);
  f("opacity", opacity);
  f("groundHeight", groundHeight);
}

}  // namespace hw
