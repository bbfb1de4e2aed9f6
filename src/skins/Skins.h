#pragma once
// Skins: a skin's look (Skin), the player's skin (PlayerSkin), the skin managers and the
// holder of the selected skin (PlayerSkinsHolder).
#include <string>
#include <vector>

#include "core/Values.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Sprite;
class UiImage;

// A look the player can own and choose: a component on the look's model template. Its two
// flags live in the preference store in the flag encoding of PrefFlags, under
// "{skinType}_{skinName}_Unlock" and "{skinType}_{skinName}_Selected", and read as the
// designer-set defaults while absent.
//
// Skins are read and written on their templates (the shop and the skin list refer to the
// templates), so a flag is the same whichever scene asks.
class Skin : public Component {
 public:
  void Reflect(Fields& fields) override;

  // in slot order
  virtual std::string skinType() const = 0;        // the family of skins; first part of the keys
  virtual void Select();                           // stores the selected flag as true
  virtual void UpdateImage(UiImage& image) const;  // shows `sprite` in the image

  // queries
  const std::string& SkinName() const { return skinName; }
  Sprite* SkinSprite() const { return sprite; }
  bool IsUnlocked() const;
  bool IsLocked() const { return !IsUnlocked(); }
  bool IsSelected() const;

  // Stores the unlocked flag as true, then selects the skin. The skin is unlocked and selected
  // for the session either way; false when the store could not save the flag (logged).
  bool Unlock();

  // designer-set
  std::string skinName;
  bool defaultUnlocked = false;
  bool defaultSelected = false;  // on exactly one skin of a list: a new player's skin
  Sprite* sprite = nullptr;      // the skin's picture in the shop

 protected:
  // False, with a line in the log, when the store could not save the write (the flag still
  // reads as written for the session).
  bool SetUnlocked(bool value);
  bool SetSelected(bool value);

 private:
  std::string UnlockPrefsKey() const;
  std::string SelectedPrefsKey() const;
  bool Store(const std::string& key, bool value);
};

// A truck skin: its flags are "skin_{skinName}_Unlock" and "skin_{skinName}_Selected".
// Selecting one makes it PlayerSkinsHolder's current skin, which swaps the truck's model.
class PlayerSkin : public Skin {
  HW_COMPONENT(PlayerSkin)
 public:
  void Awake() override;  // finds Anim on its own object (a shown copy; templates never wake)

  std::string skinType() const override { return "skin"; }
  // Stores this skin's selected flag, then clears the flag of the skin that was current, then
  // makes this one current (its listeners hear it, even when it was current already). The
  // flags are written in one frame, so the store keeps both or neither; a refusal is logged
  // and the choice holds for the session. Without a PlayerSkinsHolder in the scene nothing
  // changes (logged).
  void Select() override;

  Animator* Anim() const { return anim.get(); }  // the state machine on the model, or null

 private:
  Ref<Animator> anim;
};

// Shows a skin below its object (the truck): the model placed in the scene is replaced by a
// copy of CurrentSkin when the component starts and again at every change of the current skin.
//
// The shown model is the first PlayerSkin below the object (never one on the object itself,
// which is not the manager's to destroy); with none there, a change only adds the copy. With no
// current skin (an empty skin list) the shown model stays. A swap destroys the old model at once
// and copies the template as a child of this object at the template's own local placement.
class PlayerSkinManager : public Component {
 public:
  // Before the first frame: finds the shown model, listens to PlayerSkinsHolder and shows the
  // current skin at once. In a scene without a PlayerSkinsHolder it logs that and does nothing.
  void Start() override;

  Animator* Anim() const;  // the state machine of the shown model, or null
  PlayerSkin* ShownSkin() const { return playerSkin.get(); }

 protected:
  virtual PlayerSkin* CurrentSkin() const = 0;  // the template to show
  // The holder's listener; the argument is not read, CurrentSkin is shown.
  virtual void OnSkinChanged(Ref<PlayerSkin> skin);

 private:
  Ref<PlayerSkin> playerSkin;  // the model shown below the object
};

// The skin manager of the player's truck: shows PlayerSkinsHolder's current skin.
class MainPlayerSkinManager : public PlayerSkinManager {
  HW_COMPONENT(MainPlayerSkinManager)

 protected:
  PlayerSkin* CurrentSkin() const override;
};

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
