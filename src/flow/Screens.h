#pragma once
// The screens and the HUD: start, gameplay, victory and game-over screens, the setting
// buttons, the money badges and the material badges.
#include <vector>

#include "core/BuildingMaterial.h"
#include "core/Panels.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hw {

class HandlerTable;
class Scene;

// True once the level being played is won (its prepare-to-victory event is active): from then
// on the start and gameplay screens stay hidden and their buttons do nothing, so the victory
// shot is not covered and the level number raised by the win is not moved again before the
// victory screen's button loads the next level. False in a scene without events.
bool LevelWon();

// The start screen, up when the level begins (not over a level already won at load, which wins
// in its first frame); its tap starts the level. The win hides it. While it is up the live
// camera frames every label shown in the world (the sites' counts, the houses' prices and
// signs: VirtualCamera::FramePoint), so the first view shows them under the HUD.
class StartPanel : public GameUIPanel {
  HW_COMPONENT(StartPanel)
 public:
  static constexpr float kFirstViewPullBack = 3.2f;  // the most the first view pulls back

  static void RegisterHandlers(HandlerTable& table);
  void Start() override;
  void Update() override;

  void TapToStart();  // Hide, then the game-start event; once won, only Hide
};

// The screen while the truck drives: shown at the start tap, hidden at the win. Its drag hint
// goes away at the first touch of the play area and stays away for the level. It offers a
// restart of the level (the same scene again, its stored progress kept, the truck's load not).
// The level jumps are designer tools: `designerTools` (the jump buttons) stay hidden unless the
// session runs in designer mode (SetDesignerMode), so a player never skips a level. Once the
// level is won it does not show again and its buttons do nothing.
class GameplayPanel : public GameUIPanel {
  HW_COMPONENT(GameplayPanel)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  // buttons: jump a level at once, or play this one again from its stored progress
  void PrevLevelBtn();
  void NextLevelBtn();
  void RestartLevelBtn();

  void OnGameStart();          // the game-start listener: Show, unless the level is won
  void OnTouch(bool pressed);  // the input manager's OnDrag, once

  // Shows (or hides) the designer tools; every GameplayPanel of `scene` when given a scene.
  void SetDesignerMode(bool on);
  static void SetDesignerMode(Scene& scene, bool on);

  // designer-set
  Ref<GameObject> tutorialMove;                // the drag-to-move hint
  std::vector<Ref<GameObject>> designerTools;  // hidden outside designer mode
};

// Shown by the victory panel event; its button loads the next level. As it shows, the card
// names the level won (the number it was started with) and what was built (VictoryTitle,
// BuiltLine), then OnCardShown runs: the moment the victory's sound and effects hook onto.
class VictoryPanel : public GameUIPanel {
  HW_COMPONENT(VictoryPanel)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;
  void Show() override;

  void NextLevel();  // Hide, then the level manager's NextLevel
  void OnCardShown() {}

  // designer-set
  Ref<UiText> titleTxt;
  Ref<UiText> builtTxt;

 private:
  int level = 0;  // at Start
};

// Shown by the game-over panel event; its button plays the level again.
class GameOverPanel : public GameUIPanel {
  HW_COMPONENT(GameOverPanel)
 public:
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void Retry();  // Hide, then the level manager's RestartLevel
};

// The sound button: flips the sound setting through the scene's AudioPlayer and shows
// `muteSprite` while muted, `unMuteSprite` while not. Without a player a click changes nothing.
class MuteBtn : public Component {
  HW_COMPONENT(MuteBtn)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void OnClick();

  // designer-set
  Ref<UiImage> muteImage;
  Sprite* muteSprite = nullptr;
  Sprite* unMuteSprite = nullptr;

 private:
  void Refresh();
};

// The vibration button: flips the haptics setting and shows `activeSprite` while vibration is
// on, `inActiveSprite` while it is off.
class VibrationBtn : public Component {
  HW_COMPONENT(VibrationBtn)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void OnClick();

  // designer-set
  Ref<UiImage> vibrateImage;
  Sprite* inActiveSprite = nullptr;
  Sprite* activeSprite = nullptr;

 private:
  void Refresh();
};

// Opens and closes the settings block; it starts closed.
class SettingBtn : public Component {
  HW_COMPONENT(SettingBtn)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void OnClick();

  // designer-set
  Ref<GameObject> content;  // the settings block
};

// The money badge: shows the money as a decimal integer and bounces ("Bounce") at every change.
class CoinsUI : public Component {
  HW_COMPONENT(CoinsUI)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;

  void OnMaterialChanged(int amount);  // writes the current money; `amount` is not read

  // designer-set
  Ref<Animator> anim;
  Ref<UiText> amountTxt;
};

// A plain money text: the amount at start and at every change, no animation.
class CashUIManager : public Component {
  HW_COMPONENT(CashUIManager)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;

  void OnCashChanged(int amount);

  // designer-set
  Ref<UiText> amountTxt;
};

// One HUD badge: the number of pieces of one material kind on the truck (the stock counter of
// `buildingMaterial`'s kind). Hidden while the count is 0, out of the HUD row so the other
// badges close the gap; shown with a bounce ("Bounce") at the first piece, bouncing at every
// later change.
//
// `content` may be the badge's own object (the row then skips it while hidden) or a block
// inside it; either way this component keeps hearing the counter while `content` is hidden.
class BuildingMaterialUI : public Component {
  HW_COMPONENT(BuildingMaterialUI)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;

  void OnMaterialChanged(int amount);

  // designer-set
  Ref<GameObject> content;
  Ref<BuildingMaterial> buildingMaterial;  // a template piece of the kind counted
  Ref<Animator> anim;
  Ref<UiText> amountTxt;
  Ref<LayoutElement> layoutElement;  // the badge's entry in the HUD row
};

}  // namespace hw
