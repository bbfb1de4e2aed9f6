/*
 * Derives the current truck skin from the skins' own stored flags and gives other code static
 * access to it. The static calls look the holder up through the scene's GameResourceManager each
 * time, so no pointer to it is kept here; the value and its listeners are handled by
 * GameResourceOf. LoadValue picks the skin in up to four passes over playerSkins, and list order
 * decides within each pass.
 */
#include "skins/PlayerSkinsHolder.h"

#include "core/GameResourceManager.h"
#include "core/RequireInstance.h"
#include "platform/content/Reflect.h"
#include "platform/services/Services.h"

namespace hw {

HW_DEFINE_ASSET(PlayerSkinsHolder)

namespace {
PlayerSkinsHolder& Current() {
  GameResourceManager& manager = RequireInstance(
      GameResourceManager::Instance(), "PlayerSkinsHolder", "no GameResourceManager in the scene");
  return RequireInstance(dynamic_cast<PlayerSkinsHolder*>(manager.playerSkinsHolder),
                         "PlayerSkinsHolder",
                         "the GameResourceManager's playerSkinsHolder is not a PlayerSkinsHolder");
}
}  // namespace

PlayerSkinsHolder* PlayerSkinsHolder::Instance() {
  GameResourceManager* manager = GameResourceManager::Instance();
  // The cast gives null both for an unset playerSkinsHolder and for an asset of another class, so
  // one null check covers every case.
  return manager ? dynamic_cast<PlayerSkinsHolder*>(manager->playerSkinsHolder) : nullptr;
}

void PlayerSkinsHolder::Reflect(Fields& fields) {
  GameResourceOf<Ref<PlayerSkin>>::Reflect(fields);
  fields("playerSkins", playerSkins);
}

Ref<PlayerSkin> PlayerSkinsHolder::LoadValue() {
  // A flag that was never stored reads as defaultSelected, so for a new player this pass already
  // finds the default skin. The next pass matters once that skin's flag is stored as false: with A
  // unlocked, B the default and both selected flags false, B is chosen although A comes first.
  for (const Ref<PlayerSkin>& skin : playerSkins)
    if (skin && skin->IsSelected()) return skin;
  PlayerSkin* fallback = nullptr;
  const char* why = "";
  for (const Ref<PlayerSkin>& skin : playerSkins)
    if (skin && skin->defaultSelected) {
      fallback = skin.get();
      why = "the default-selected one";
      break;
    }
  if (!fallback)
    for (const Ref<PlayerSkin>& skin : playerSkins)
      if (skin && skin->IsUnlocked()) {
        fallback = skin.get();
        why = "the first unlocked one";
        break;
      }
  if (!fallback)
    for (const Ref<PlayerSkin>& skin : playerSkins)
      if (skin) {
        fallback = skin.get();
        why = "the first of the list";
        break;
      }
  if (fallback)
    GetLog().Line(Name() + ": no truck skin is stored as selected; showing " +
                  fallback->SkinName() + ", " + why);
  return fallback;
}

PlayerSkin* PlayerSkinsHolder::CurrentSkin() {
  return Current().value().get();
}

void PlayerSkinsHolder::SetCurrentSkin(PlayerSkin* skin) {
  Current().setValue(skin);
}

void PlayerSkinsHolder::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}

void PlayerSkinsHolder::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

PlayerSkin* PlayerSkinsHolder::GetRandomLockedSkin() const {
  for (const Ref<PlayerSkin>& skin : playerSkins)
    if (skin && skin->IsLocked()) return skin.get();
  return nullptr;
}

PlayerSkin* PlayerSkinsHolder::GetSkinByName(const std::string& skinName) const {
  for (const Ref<PlayerSkin>& skin : playerSkins)
    if (skin && skin->SkinName() == skinName) return skin.get();
  return nullptr;
}

}  // namespace hw
