/*
 * Makes the skin classes known to the type registry; PlayerSkinManager is abstract, so only its
 * concrete subclass appears.
 */
#include "skins/SkinsTypes.h"

#include "platform/content/HandlerTable.h"
#include "skins/PlayerSkin.h"
#include "skins/PlayerSkinManager.h"
#include "skins/PlayerSkinsHolder.h"
#include "skins/ShopItemBtn.h"
#include "skins/ShopPanel.h"

namespace hw {

void RegisterSkinsTypes(TypeRegistry& registry) {
  registry.AddAsset<PlayerSkinsHolder>();
  registry.AddComponent<PlayerSkin>();
  registry.AddComponent<MainPlayerSkinManager>();
  // These two also bring a static RegisterHandlers for their buttons.
  AddComponentWithHandlers<ShopItemBtn>(registry);
  AddComponentWithHandlers<ShopPanel>(registry);
}

}  // namespace hw
