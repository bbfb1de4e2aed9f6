#pragma once
#include <string>
#include <vector>

#include "core/GameResourceOf.h"
#include "skins/PlayerSkin.h"

namespace hw {

// The selected truck skin, as a value (GameResource): its current value is a skin of
// `playerSkins`. It has no key of its own; the choice is the skins' selected flags, so saving
// does nothing and loading reads the flags.
//
// Loading takes the first skin of the list whose selected flag is set. With none set (a store
// whose flags were all cleared or edited) it falls back, logging what it found, to the first
// default-selected skin, then the first unlocked one, then the first of the list, so a
// non-empty list always gives the truck a skin; nothing is written to the store for it. Only an
// empty list loads none.
class PlayerSkinsHolder : public GameResourceOf<Ref<PlayerSkin>> {
  HW_ASSET(PlayerSkinsHolder)
 public:
  void Reflect(Fields& fields) override;

  // class-level: the holder of the current scene's GameResourceManager; these throw naming
  // what is missing when the scene has no manager or the manager no holder
  static PlayerSkinsHolder* Instance();  // the holder, or null where the throwing ones throw
  static PlayerSkin* CurrentSkin();
  static void SetCurrentSkin(PlayerSkin* skin);  // notifies the listeners
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

  // lookups (the first in list order, or null)
  PlayerSkin* GetRandomLockedSkin() const;  // the first locked skin, not a random one
  PlayerSkin* GetSkinByName(const std::string& skinName) const;

  // designer-set: every truck skin template, in shop order
  std::vector<Ref<PlayerSkin>> playerSkins;

 protected:
  std::string PrefsKey() const override { return {}; }
  Ref<PlayerSkin> LoadValue() override;
  void SaveValue() override {}
};

}  // namespace hw
