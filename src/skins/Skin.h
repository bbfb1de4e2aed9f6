#pragma once
#include <string>

#include "platform/engine/Component.h"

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

  // Stores the unlocked flag as true, then selects the skin. False, selecting nothing, when
  // the store refuses the unlocked flag (logged); the shop takes no money then.
  bool Unlock();

  // designer-set
  std::string skinName;
  bool defaultUnlocked = false;
  bool defaultSelected = false;  // on exactly one skin of a list: a new player's skin
  Sprite* sprite = nullptr;      // the skin's picture in the shop

 protected:
  // False, with a line in the log, when the store refuses the write.
  bool SetUnlocked(bool value);
  bool SetSelected(bool value);

 private:
  std::string UnlockPrefsKey() const;
  std::string SelectedPrefsKey() const;
  bool Store(const std::string& key, bool value);
};

}  // namespace hw
