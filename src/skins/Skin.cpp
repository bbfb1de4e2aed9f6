/*
 * Keeps a skin's unlocked and selected state in the game's preference store instead of in the
 * object. Each query reads the store and each change goes through Store, with keys built from
 * skinType and skinName.
 */
#include "skins/Skin.h"

#include "core/PrefFlags.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"

namespace hw {

void Skin::Reflect(Fields& fields) {
  fields("skinName", skinName);
  fields("defaultUnlocked", defaultUnlocked);
  fields("defaultSelected", defaultSelected);
  fields("sprite", sprite);
}

void Skin::Select() {
  SetSelected(true);
}

void Skin::UpdateImage(UiImage& image) const {
  image.SetSprite(sprite);
}

bool Skin::IsUnlocked() const {
  return PrefFlags::GetBool(game().Prefs(), UnlockPrefsKey(), defaultUnlocked);
}

bool Skin::IsSelected() const {
  return PrefFlags::GetBool(game().Prefs(), SelectedPrefsKey(), defaultSelected);
}

bool Skin::Unlock() {
  if (!SetUnlocked(true)) return false;
  // Select is virtual, so a subclass that overrides it is also reached when a skin is unlocked.
  Select();
  return true;
}

bool Skin::SetUnlocked(bool value) {
  return Store(UnlockPrefsKey(), value);
}

bool Skin::SetSelected(bool value) {
  return Store(SelectedPrefsKey(), value);
}

// A type "Truck" and a name "Red" give Truck_Red_Unlock. Renaming a skin leaves its stored flags
// under the old key, and it reads its defaults again.
std::string Skin::UnlockPrefsKey() const {
  return skinType() + "_" + skinName + "_Unlock";
}

std::string Skin::SelectedPrefsKey() const {
  return skinType() + "_" + skinName + "_Selected";
}

bool Skin::Store(const std::string& key, bool value) {
  if (PrefFlags::SetBool(game().Prefs(), key, value)) return true;
  game().GetLog().Line("Skin " + skinName + ": the preference store refused to store " + key);
  return false;
}

}  // namespace hw
