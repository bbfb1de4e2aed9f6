/*
 * Enters the skin and shop classes in the type registry with one call; the two shop types go
 * through AddComponentWithHandlers, while the others are added directly.
 */
#include "skins/SkinsTypes.h"

#include "platform/content/HandlerTable.h"
#include "skins/CoinFlight.h"
#include "skins/Shop.h"
#include "skins/Skins.h"

namespace hw {

void RegisterSkinsTypes(TypeRegistry& registry) {
  registry.AddAsset<PlayerSkinsHolder>();
  registry.AddComponent<PlayerSkin>();
  registry.AddComponent<MainPlayerSkinManager>();
  AddComponentWithHandlers<ShopItemBtn>(registry);
  AddComponentWithHandlers<ShopPanel>(registry);
  registry.AddComponent<CoinFlight>();
  registry.AddComponent<SiteReward>();
}

}  // namespace hw
