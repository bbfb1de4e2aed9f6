#pragma once
#include "flow/GameUIPanel.h"

namespace hw {

// The shop screen: its content starts hidden and is shown and hidden by the buttons bound to
// Show (the start screen's shop button) and Hide (the shop's way back).
class ShopPanel : public GameUIPanel {
  HW_COMPONENT(ShopPanel)
 public:
  static void RegisterHandlers(HandlerTable& table);
};

}  // namespace hw
