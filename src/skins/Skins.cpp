/*
 * Keeps the unlocked and selected state of skins as preference flags and shows the chosen truck
 * skin's model in the scene. Selecting a PlayerSkin writes the flags and then hands the skin to
 * the PlayerSkinsHolder, whose listeners include the managers that swap the model. The holder
 * saves nothing itself: on loading, it finds the choice again by scanning the flags of its list.
 * Flags and current value therefore have to change together, as they do in PlayerSkin::Select.
 */
#include "skins/Skins.h"

#include "core/Values.h"
#include "platform/engine/Event.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/services/Services.h"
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
  const bool saved = SetUnlocked(true);  // unlocked for the session even when not saved
  // A virtual call: for a PlayerSkin it also clears the previous skin's flag and updates the
  // holder. The result returned below covers the unlocked flag alone.
  Select();
  return saved;
}

bool Skin::SetUnlocked(bool value) {
  return Store(UnlockPrefsKey(), value);
}

bool Skin::SetSelected(bool value) {
  return Store(SelectedPrefsKey(), value);
}

// With skinType "skin" and skinName "Red" the key is "skin_Red_Unlock". Renaming a skin leaves its
// stored flags behind under the old key, and two skins of one type with the same name share their
// flags.
std::string Skin::UnlockPrefsKey() const {
  return skinType() + "_" + skinName + "_Unlock";
}

std::string Skin::SelectedPrefsKey() const {
  return skinType() + "_" + skinName + "_Selected";
}

bool Skin::Store(const std::string& key, bool value) {
  if (PrefFlags::SetBool(game().Prefs(), key, value)) return true;
  // The Select methods do not read the result, so for a selected flag this line is the only sign
  // of a refused write.
  game().GetLog().Line("Skin " + skinName + ": the preference store refused to store " + key);
  return false;
}

HW_DEFINE_COMPONENT(PlayerSkin)

void PlayerSkin::Awake() {
  anim = gameObject().GetComponent<Animator>();
}

void PlayerSkin::Select() {
  PlayerSkinsHolder* holder = PlayerSkinsHolder::Instance();
  if (!holder) {
    game().GetLog().Line("Skin " + skinName +
                         ": no PlayerSkinsHolder in the scene's GameResourceManager; not selected");
    return;
  }
  // Read before setValue below replaces it.
  PlayerSkin* previous = holder->value().get();
  SetSelected(true);  // selected for the session even when the store does not save it
  // False has to be written, since an absent flag would read as defaultSelected. Without the check
  // against this, selecting the current skin again would clear the flag just set.
  if (previous && previous != this) previous->SetSelected(false);
  // Last, so that listeners find both flags already changed.
  holder->setValue(this);
}

HW_DEFINE_COMPONENT(MainPlayerSkinManager)

void PlayerSkinManager::Start() {
  // Checked first because Register and MainPlayerSkinManager's CurrentSkin throw without a holder.
  if (!PlayerSkinsHolder::Instance()) {
    game().GetLog().Line(gameObject().Path() +
                         ": no PlayerSkinsHolder in the scene's GameResourceManager; the model "
                         "stays as it is");
    return;
  }
  playerSkin = nullptr;
  // The search goes through the children one by one so that a PlayerSkin on this object itself is
  // not taken for the model and destroyed by a swap.
  for (Transform* child : transform().Children())
    if (auto* model = child->gameObject().GetComponentInChildren<PlayerSkin>(true)) {
      playerSkin = model;
      break;
    }
  PlayerSkinsHolder::Register(Bind(this, &PlayerSkinManager::OnSkinChanged));
  OnSkinChanged(CurrentSkin());
}

// The pointer is good only until the next change of skin, which destroys the shown model; ask
// again instead of keeping it.
Animator* PlayerSkinManager::Anim() const {
  return playerSkin ? playerSkin->Anim() : nullptr;
}

void PlayerSkinManager::OnSkinChanged(Ref<PlayerSkin>) {
  PlayerSkin* next = CurrentSkin();
  // Returning before the destruction below is what keeps the old model when there is no skin to
  // show.
  if (!next) return;
  if (PlayerSkin* shown = playerSkin.get()) scene().DestroyImmediate(shown->gameObject());
  GameObject& copy = scene().Instantiate(next->gameObject(), &transform());
  // Refers to the copy, not the template, so the next swap destroys the copy and the template
  // remains to be copied again.
  playerSkin = copy.GetComponent<PlayerSkin>();
}

PlayerSkin* MainPlayerSkinManager::CurrentSkin() const {
  return PlayerSkinsHolder::CurrentSkin();
}

HW_DEFINE_ASSET(PlayerSkinsHolder)

namespace {
PlayerSkinsHolder& Current() {
  GameResourceManager& manager = RequireInstance(
      GameResourceManager::Instance(), "PlayerSkinsHolder", "no GameResourceManager in the scene");
  // An unset playerSkinsHolder and one of another kind both cast to null and give the same error.
  return RequireInstance(dynamic_cast<PlayerSkinsHolder*>(manager.playerSkinsHolder),
                         "PlayerSkinsHolder",
                         "the GameResourceManager's playerSkinsHolder is not a PlayerSkinsHolder");
}
}  // namespace

PlayerSkinsHolder* PlayerSkinsHolder::Instance() {
  GameResourceManager* manager = GameResourceManager::Instance();
  return manager ? dynamic_cast<PlayerSkinsHolder*>(manager->playerSkinsHolder) : nullptr;
}

void PlayerSkinsHolder::Reflect(Fields& fields) {
  GameResourceOf<Ref<PlayerSkin>>::Reflect(fields);
  fields("playerSkins", playerSkins);
}

Ref<PlayerSkin> PlayerSkinsHolder::LoadValue() {
  // A new player's default skin is found here already, as its absent flag reads as
  // defaultSelected. If several flags are set, the first in the list wins.
  for (const Ref<PlayerSkin>& skin : playerSkins)
    if (skin && skin->IsSelected()) return skin;
  PlayerSkin* fallback = nullptr;
  const char* why = "";
  // Reached only when no skin reads as selected, so a default-selected skin found here has its
  // flag stored as false. For a list of A (locked), B (unlocked) and C (default-selected) the
  // result is C; without C's mark it is B, and with B locked too it is A.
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
  // Null when the list is empty or holds only unset entries; nothing is logged then.
  return fallback;
}

PlayerSkin* PlayerSkinsHolder::CurrentSkin() {
  return Current().value().get();
}

// Changes the value but no selected flag, so the choice is not found at the next load;
// PlayerSkin::Select does both.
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
