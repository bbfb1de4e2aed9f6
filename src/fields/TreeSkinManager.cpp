/*
 * Exposes the _treeSkin reference to content under that same name.
 */
#include "fields/TreeSkinManager.h"

#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(TreeSkinManager)

void TreeSkinManager::Reflect(Fields& fields) {
  fields("_treeSkin", _treeSkin);
}

}  // namespace hw
