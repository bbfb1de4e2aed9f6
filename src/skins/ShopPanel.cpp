/*
 * Adds no handlers of its own; the shop screen registers those of GameUIPanel.
 */
#include "skins/ShopPanel.h"

#include "platform/content/HandlerTable.h"

namespace hw {

HW_DEFINE_COMPONENT(ShopPanel)

void ShopPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
}

}  // namespace hw
