/*
 * Replaces the model under an object with a copy of a skin template. Start adopts the model
 * already in place, subscribes to PlayerSkinsHolder and then runs the listener once itself, so the
 * first swap and later ones take the same path through OnSkinChanged.
 */
#include "skins/PlayerSkinManager.h"

#include "platform/engine/Event.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/services/Services.h"
#include "skins/PlayerSkinsHolder.h"

namespace hw {

HW_DEFINE_COMPONENT(MainPlayerSkinManager)

void PlayerSkinManager::Start() {
  // Checked first because Register and MainPlayerSkinManager's CurrentSkin go through accessors
  // that throw without a holder.
  if (!PlayerSkinsHolder::Instance()) {
    game().GetLog().Line(gameObject().Path() +
                         ": no PlayerSkinsHolder in the scene's GameResourceManager; the model "
                         "stays as it is");
    return;
  }
  playerSkin = nullptr;
  for (Transform* child : transform().Children())
    if (auto* model = child->gameObject().GetComponentInChildren<PlayerSkin>(true)) {
      playerSkin = model;
      break;
    }
  PlayerSkinsHolder::Register(Bind(this, &PlayerSkinManager::OnSkinChanged));
  OnSkinChanged(CurrentSkin());
}

Animator* PlayerSkinManager::Anim() const {
  return playerSkin ? playerSkin->Anim() : nullptr;
}

void PlayerSkinManager::OnSkinChanged(Ref<PlayerSkin>) {
  PlayerSkin* next = CurrentSkin();
  if (!next) return;
  if (PlayerSkin* shown = playerSkin.get()) scene().DestroyImmediate(shown->gameObject());
  GameObject& copy = scene().Instantiate(next->gameObject(), &transform());
  // The object copied is the one that carries the template's PlayerSkin, so the component is
  // looked for on the copy itself and not below it.
  playerSkin = copy.GetComponent<PlayerSkin>();
}

PlayerSkin* MainPlayerSkinManager::CurrentSkin() const {
  return PlayerSkinsHolder::CurrentSkin();
}

}  // namespace hw
