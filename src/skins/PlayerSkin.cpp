/*
 * Makes a skin the current one by moving the selected flag over from the previous skin and then
 * telling the holder.
 */
#include "skins/PlayerSkin.h"

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "skins/PlayerSkinsHolder.h"

namespace hw {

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
  // Read before setValue replaces it; null when no skin was current.
  PlayerSkin* previous = holder->value().get();
  if (!SetSelected(true)) return;
  // Selecting the current skin again must not clear the flag just stored.
  if (previous && previous != this) previous->SetSelected(false);
  holder->setValue(this);
}

}  // namespace hw
