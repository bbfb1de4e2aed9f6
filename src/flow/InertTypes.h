#pragma once
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// Types that content may name and that do nothing: an interface toolbox, a screenshot taker,
// the player's record and a statistics data asset. They have no fields and no behaviour.

class uGUITools : public Component {
  HW_COMPONENT(uGUITools)
};

class ScreenShot : public Component {
  HW_COMPONENT(ScreenShot)
};

class PlayerData : public Component {
  HW_COMPONENT(PlayerData)
};

class GameStat : public Asset {
  HW_ASSET(GameStat)
};

}  // namespace hw
