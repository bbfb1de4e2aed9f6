#pragma once
#include "platform/animation/Animator.h"
#include "platform/engine/ComponentType.h"
#include "skins/Skin.h"

namespace hw {

// A truck skin: its flags are "skin_{skinName}_Unlock" and "skin_{skinName}_Selected".
// Selecting one makes it PlayerSkinsHolder's current skin, which swaps the truck's model.
class PlayerSkin : public Skin {
  HW_COMPONENT(PlayerSkin)
 public:
  void Awake() override;  // finds Anim on its own object (a shown copy; templates never wake)

  std::string skinType() const override { return "skin"; }
  // Stores this skin's selected flag, then clears the flag of the skin that was current, then
  // makes this one current (its listeners hear it, even when it was current already). The new
  // flag is stored first, so an interruption leaves two skins selected, never none; when the
  // store refuses it, or the scene has no PlayerSkinsHolder, nothing changes (logged).
  void Select() override;

  Animator* Anim() const { return anim.get(); }  // the state machine on the model, or null

 private:
  Ref<Animator> anim;
};

}  // namespace hw
