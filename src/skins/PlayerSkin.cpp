#include "skins/PlayerSkin.h"

#include "platform/engine/GameObject.h"
#include "skins/PlayerSkinsHolder.h"

namespace hw {

HW_DEFINE_COMPONENT(PlayerSkin)

void PlayerSkin::Awake() {
  anim = gameObject().GetComponent<Animator>();
}

void PlayerSkin::Select() {
  PlayerSkin* previous = PlayerSkinsHolder::CurrentSkin();
  if (!SetSelected(true)) return;
  if (previous && previous != this) previous->SetSelected(false);
  PlayerSkinsHolder::SetCurrentSkin(this);
}

}  // namespace hw
