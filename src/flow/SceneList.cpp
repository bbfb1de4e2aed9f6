/*
 * Exposes the asset's one field under the name "scenes".
 */
#include "flow/SceneList.h"

#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(SceneList)

void SceneList::Reflect(Fields& fields) {
  fields("scenes", scenes);
}

}  // namespace hw
