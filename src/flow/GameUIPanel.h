#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace hw {

class HandlerTable;

// The base of every screen: shows and hides `content`, the block of interface it stands for.
// The screens answer game events; their button handlers are bound by the designers.
class GameUIPanel : public Component {
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);

  // in slot order
  virtual void Show();  // activates content
  virtual void Hide();  // deactivates content

  bool Shown() const;  // content is active

  // designer-set
  Ref<GameObject> content;
};

// The start screen, up when the level begins; its tap starts the level.
class StartPanel : public GameUIPanel {
  HW_COMPONENT(StartPanel)
 public:
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void TapToStart();  // Hide, then the game-start event
};

// The screen while the truck drives: shown at the start tap, hidden at the win. Its drag hint
// goes away at the first touch of the play area and stays away for the level. Besides the
// level jumps it offers a restart of the level (the same scene again, its stored progress kept,
// the truck's load not).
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

  void OnTouch(bool pressed);  // the input manager's OnDrag, once

  // designer-set
  Ref<GameObject> tutorialMove;  // the drag-to-move hint
};

// Shown by the victory panel event; its button loads the next level.
class VictoryPanel : public GameUIPanel {
  HW_COMPONENT(VictoryPanel)
 public:
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void NextLevel();  // Hide, then the level manager's NextLevel
};

// Shown by the game-over panel event; its button plays the level again.
class GameOverPanel : public GameUIPanel {
  HW_COMPONENT(GameOverPanel)
 public:
  static void RegisterHandlers(HandlerTable& table);
  void Start() override;

  void Retry();  // Hide, then the level manager's RestartLevel
};

}  // namespace hw
