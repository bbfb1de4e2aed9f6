#pragma once
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "skins/PlayerSkin.h"

namespace hw {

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

}  // namespace hw
