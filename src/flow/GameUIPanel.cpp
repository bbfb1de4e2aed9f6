/*
 * Screens that switch a block of interface on and off and pass button presses on. Start ties each
 * screen to its events, or in the start screen's case shows it directly. Tapping start raises the
 * game-start event, which brings up the gameplay screen; the prepare-to-victory event hides that
 * again. Level buttons end in LevelManager's static calls.
 */
#include "flow/GameUIPanel.h"

#include "core/GameEvents.h"
#include "core/PanelEvents.h"
#include "flow/LevelManager.h"
#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"
#include "truck/InputManager.h"

namespace hw {

HW_DEFINE_COMPONENT(StartPanel)
HW_DEFINE_COMPONENT(GameplayPanel)
HW_DEFINE_COMPONENT(VictoryPanel)
HW_DEFINE_COMPONENT(GameOverPanel)

void GameUIPanel::Reflect(Fields& fields) {
  fields("content", content);
}

void GameUIPanel::RegisterHandlers(HandlerTable& table) {
  table.Add<GameUIPanel>("Show", &GameUIPanel::Show);
  table.Add<GameUIPanel>("Hide", &GameUIPanel::Hide);
}

void GameUIPanel::Show() {
  if (content) content->SetActive(true);
}

void GameUIPanel::Hide() {
  if (content) content->SetActive(false);
}

bool GameUIPanel::Shown() const {
  // A null content counts as not shown.
  return content && content->ActiveSelf();
}

// start

void StartPanel::RegisterHandlers(HandlerTable& table) {
  // RegisterHandlers is static, so nothing calls the base version by itself; without this line the
  // screen's table would lack Show and Hide.
  GameUIPanel::RegisterHandlers(table);
  table.Add<StartPanel>("TapToStart", &StartPanel::TapToStart);
}

void StartPanel::Start() {
  Show();
}

void StartPanel::TapToStart() {
  // Hides first, so the start screen is already gone when the listeners of the event run.
  Hide();
  GameStartEvent::Invoke();
}

// gameplay

void GameplayPanel::Reflect(Fields& fields) {
  GameUIPanel::Reflect(fields);
  fields("tutorialMove", tutorialMove);
}

void GameplayPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
  table.Add<GameplayPanel>("PrevLevelBtn", &GameplayPanel::PrevLevelBtn);
  table.Add<GameplayPanel>("NextLevelBtn", &GameplayPanel::NextLevelBtn);
  table.Add<GameplayPanel>("RestartLevelBtn", &GameplayPanel::RestartLevelBtn);
}

void GameplayPanel::Start() {
  // Bound through the base class because Show and Hide are members of GameUIPanel; being virtual,
  // they still reach an override.
  GameStartEvent::Register(Bind<GameUIPanel>(this, &GameUIPanel::Show));
  GamePrepareToVictoryEvent::Register(Bind<GameUIPanel>(this, &GameUIPanel::Hide));
  // Without an input manager at this moment the drag hint is never subscribed and stays as it is.
  if (InputManager* input = InputManager::Instance())
    input->OnDrag += Bind(this, &GameplayPanel::OnTouch);
}

void GameplayPanel::OnTouch(bool) {
  if (tutorialMove) tutorialMove->SetActive(false);
  // Unsubscribes with the same object and method as in Start, so the hint is dealt with once. The
  // manager is looked up again and checked, not remembered from Start.
  if (InputManager* input = InputManager::Instance())
    input->OnDrag -= Bind(this, &GameplayPanel::OnTouch);
}

void GameplayPanel::PrevLevelBtn() {
  LevelManager::ForcePrevLevel();
}

void GameplayPanel::NextLevelBtn() {
  // Raises the level number before loading, whereas the victory button's NextLevel loads whatever
  // number is current.
  LevelManager::ForceNextLevel();
}

void GameplayPanel::RestartLevelBtn() {
  LevelManager::RestartLevel();
}

// victory

void VictoryPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
  table.Add<VictoryPanel>("NextLevel", &VictoryPanel::NextLevel);
}

void VictoryPanel::Start() {
  VictoryPanelEvent::RegisterShow(Bind<GameUIPanel>(this, &GameUIPanel::Show));
  VictoryPanelEvent::RegisterHide(Bind<GameUIPanel>(this, &GameUIPanel::Hide));
}

void VictoryPanel::NextLevel() {
  Hide();
  LevelManager::NextLevel();
}

// game over

void GameOverPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
  table.Add<GameOverPanel>("Retry", &GameOverPanel::Retry);
}

void GameOverPanel::Start() {
  GameOverPanelEvent::RegisterShow(Bind<GameUIPanel>(this, &GameUIPanel::Show));
  GameOverPanelEvent::RegisterHide(Bind<GameUIPanel>(this, &GameUIPanel::Hide));
}

void GameOverPanel::Retry() {
  Hide();
  // Reloads the active scene by name and leaves the level number alone.
  LevelManager::RestartLevel();
}

}  // namespace hw
