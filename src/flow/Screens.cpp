/*
 * Connects the screens and HUD widgets to game events, stored values and button handlers. The
 * panels register their listeners in Start: the start tap raises the game-start event, which
 * brings up the gameplay panel, and the prepare-to-victory event hides both. The victory and
 * game-over panels have their own show and hide events, and their buttons hand over to
 * LevelManager. Money and material badges repaint from value listeners, while the sound and
 * vibration buttons repaint after each click.
 */
#include "flow/Screens.h"

#include <string>

#include "buildings/Building.h"
#include "core/Events.h"
#include "core/Feedback.h"
#include "core/Panels.h"
#include "core/Values.h"
#include "flow/Goal.h"
#include "flow/Levels.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/WorldText.h"
#include "truck/Input.h"

namespace hw {

HW_DEFINE_COMPONENT(StartPanel)
HW_DEFINE_COMPONENT(GameplayPanel)
HW_DEFINE_COMPONENT(VictoryPanel)
HW_DEFINE_COMPONENT(GameOverPanel)

bool LevelWon() {
  const GameEventsManager* events = GameEventsManager::Instance();
  // IsActive is asked only when both the manager and its event exist; without either the answer is
  // false.
  return events && events->gamePrepareToVictoryEvent && GamePrepareToVictoryEvent::IsActive();
}

// start

void StartPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
  table.Add<StartPanel>("TapToStart", &StartPanel::TapToStart);
}

void StartPanel::Start() {
  if (!LevelWon()) Show();
  GamePrepareToVictoryEvent::Register(Bind<GameUIPanel>(this, &GameUIPanel::Hide));
}

void StartPanel::Update() {
  // Framing is requested again in every frame while the block is up, so a label that moves or gets
  // its text later is still taken in. Once the block is hidden, this panel stops steering the
  // camera.
  if (!content || !content->ActiveSelf()) return;
  VirtualCamera* camera = VirtualCamera::Live(scene());
  if (!camera) return;
  // every label in the world: the sites' counts, the houses' prices, the factories' signs
  scene().ForEachObjectOfType<WorldText>(false, [&](WorldText& text) {
    // A label with no text shows nothing, so it must not widen the view.
    if (!text.Text().empty()) camera->FramePoint(text.transform().Position(), kFirstViewPullBack);
  });
}

void StartPanel::TapToStart() {
  Hide();
  if (LevelWon()) return;
  GameStartEvent::Invoke();
}

// gameplay

void GameplayPanel::Reflect(Fields& fields) {
  GameUIPanel::Reflect(fields);
  fields("tutorialMove", tutorialMove);
  fields("designerTools", designerTools);
}

void GameplayPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
  table.Add<GameplayPanel>("PrevLevelBtn", &GameplayPanel::PrevLevelBtn);
  table.Add<GameplayPanel>("NextLevelBtn", &GameplayPanel::NextLevelBtn);
  table.Add<GameplayPanel>("RestartLevelBtn", &GameplayPanel::RestartLevelBtn);
}

void GameplayPanel::Start() {
  GameStartEvent::Register(Bind(this, &GameplayPanel::OnGameStart));
  GamePrepareToVictoryEvent::Register(Bind<GameUIPanel>(this, &GameUIPanel::Hide));
  if (InputManager* input = InputManager::Instance())
    input->OnDrag += Bind(this, &GameplayPanel::OnTouch);
}

void GameplayPanel::OnGameStart() {
  if (!LevelWon()) Show();
}

// One-shot listener: it removes itself on the first call, whichever value that call carries. The
// removal builds a second Bind from the same object and method, which has to match the one added
// in Start, so change the two together.
void GameplayPanel::OnTouch(bool) {
  if (tutorialMove) tutorialMove->SetActive(false);
  if (InputManager* input = InputManager::Instance())
    input->OnDrag -= Bind(this, &GameplayPanel::OnTouch);
}

void GameplayPanel::SetDesignerMode(bool on) {
  for (const Ref<GameObject>& tool : designerTools)
    if (tool) tool->SetActive(on);
}

void GameplayPanel::SetDesignerMode(Scene& scene, bool on) {
  for (GameplayPanel* panel : scene.FindObjectsOfType<GameplayPanel>(true))
    panel->SetDesignerMode(on);
}

// A press refused after the win leaves both the stored number and the scene alone. This holds for
// all three buttons.
void GameplayPanel::PrevLevelBtn() {
  if (!LevelWon()) LevelManager::ForcePrevLevel();
}

void GameplayPanel::NextLevelBtn() {
  if (!LevelWon()) LevelManager::ForceNextLevel();
}

void GameplayPanel::RestartLevelBtn() {
  if (!LevelWon()) LevelManager::RestartLevel();
}

// victory

void VictoryPanel::RegisterHandlers(HandlerTable& table) {
  GameUIPanel::RegisterHandlers(table);
  table.Add<VictoryPanel>("NextLevel", &VictoryPanel::NextLevel);
}

void VictoryPanel::Reflect(Fields& fields) {
  GameUIPanel::Reflect(fields);
  fields("titleTxt", titleTxt);
  fields("builtTxt", builtTxt);
}

void VictoryPanel::Start() {
  // Taken now because the win raises the number before the card appears: a level started as 4 is
  // still titled from 4 when the stored number is already 5.
  level = LevelNumber::Value();
  // Show is virtual, so the pointer to the base method still runs VictoryPanel::Show and the texts
  // get filled in.
  VictoryPanelEvent::RegisterShow(Bind<GameUIPanel>(this, &GameUIPanel::Show));
  VictoryPanelEvent::RegisterHide(Bind<GameUIPanel>(this, &GameUIPanel::Hide));
}

// Both texts are written before the base Show, so the card does not come up with old ones. The
// built line is made at this moment, from the game's state at the win, not at Start.
void VictoryPanel::Show() {
  if (UiText* text = titleTxt) text->SetText(VictoryTitle(level));
  if (UiText* text = builtTxt) text->SetText(BuiltLine(GameManager::Instance()));
  GameUIPanel::Show();
  OnCardShown();
}

void VictoryPanel::NextLevel() {
  Hide();
  // Adds nothing to the level number; it loads the scene for the number as the win left it.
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
  // Loads the active scene by name, so a lost level leaves the level number unchanged.
  LevelManager::RestartLevel();
}

HW_DEFINE_COMPONENT(MuteBtn)
HW_DEFINE_COMPONENT(VibrationBtn)
HW_DEFINE_COMPONENT(SettingBtn)

// sound

void MuteBtn::Reflect(Fields& fields) {
  fields("muteImage", muteImage);
  fields("muteSprite", muteSprite);
  fields("unMuteSprite", unMuteSprite);
}

void MuteBtn::RegisterHandlers(HandlerTable& table) {
  table.Add<MuteBtn>("OnClick", &MuteBtn::OnClick);
}

void MuteBtn::Start() {
  Refresh();
}

void MuteBtn::OnClick() {
  if (AudioPlayer* player = AudioPlayer::Instance()) player->ChangeMute();
  Refresh();
}

void MuteBtn::Refresh() {
  // Read from the saved flag, not from the player, so the picture can also be set in a scene
  // without an AudioPlayer.
  const bool muted = PrefFlags::GetBool(game().Prefs(), AudioPlayer::kMuteKey);
  if (muteImage) muteImage->SetSprite(muted ? muteSprite : unMuteSprite);
}

// vibration

void VibrationBtn::Reflect(Fields& fields) {
  fields("vibrateImage", vibrateImage);
  fields("inActiveSprite", inActiveSprite);
  fields("activeSprite", activeSprite);
}

void VibrationBtn::RegisterHandlers(HandlerTable& table) {
  table.Add<VibrationBtn>("OnClick", &VibrationBtn::OnClick);
}

void VibrationBtn::Start() {
  Refresh();
}

// The setting is flipped first and Refresh then reads it back, so the picture follows the setting
// and not a copy kept here.
void VibrationBtn::OnClick() {
  Vibration::SetEnabled(game(), !Vibration::Enabled(game()));
  Refresh();
}

void VibrationBtn::Refresh() {
  if (vibrateImage)
    vibrateImage->SetSprite(Vibration::Enabled(game()) ? activeSprite : inActiveSprite);
}

// settings block

void SettingBtn::Reflect(Fields& fields) {
  fields("content", content);
}

void SettingBtn::RegisterHandlers(HandlerTable& table) {
  table.Add<SettingBtn>("OnClick", &SettingBtn::OnClick);
}

void SettingBtn::Start() {
  if (content) content->SetActive(false);
}

void SettingBtn::OnClick() {
  // No separate open flag is kept. If something else closes the block, the next click opens it.
  if (content) content->SetActive(!content->ActiveSelf());
}

HW_DEFINE_COMPONENT(CoinsUI)
HW_DEFINE_COMPONENT(CashUIManager)

void CoinsUI::Reflect(Fields& fields) {
  fields("anim", anim);
  fields("amountTxt", amountTxt);
}

void CoinsUI::Start() {
  Cash::Register(Bind(this, &CoinsUI::OnMaterialChanged));
  // The first amount is written directly, without the Bounce trigger that a change sets off.
  if (amountTxt) amountTxt->SetText(std::to_string(Cash::Value()));
}

void CoinsUI::OnMaterialChanged(int) {
  if (amountTxt) amountTxt->SetText(std::to_string(Cash::Value()));
  if (anim) anim->SetTrigger("Bounce");
}

void CashUIManager::Reflect(Fields& fields) {
  fields("amountTxt", amountTxt);
}

void CashUIManager::Start() {
  if (amountTxt) amountTxt->SetText(std::to_string(Cash::Value()));
  Cash::Register(Bind(this, &CashUIManager::OnCashChanged));
}

// Shows the amount handed to the listener, where CoinsUI reads Cash again.
void CashUIManager::OnCashChanged(int amount) {
  if (amountTxt) amountTxt->SetText(std::to_string(amount));
}

HW_DEFINE_COMPONENT(BuildingMaterialUI)

void BuildingMaterialUI::Reflect(Fields& fields) {
  fields("content", content);
  fields("buildingMaterial", buildingMaterial);
  fields("anim", anim);
  fields("amountTxt", amountTxt);
  fields("layoutElement", layoutElement);
}

void BuildingMaterialUI::Start() {
  // Hidden before the listener is added, so a badge that the counter brings up is not hidden again
  // by this line.
  if (content) content->SetActive(false);
  if (buildingMaterial)
    buildingMaterial->StockCounter().RegisterListener(
        Bind(this, &BuildingMaterialUI::OnMaterialChanged));
  if (layoutElement) layoutElement->SetIgnoreLayout(false);
}

// The text comes from the counter, and `amount` only decides whether the badge is visible. Going
// from 0 to 3 restores the row entry, shows the block and bounces; 3 to 5 only rewrites the text
// and bounces; 5 to 0 hides the block and leaves the row without a bounce.
void BuildingMaterialUI::OnMaterialChanged(int amount) {
  if (amountTxt && buildingMaterial)
    amountTxt->SetText(std::to_string(buildingMaterial->StockCounter().value()));
  if (amount != 0) {
    // Only a hidden block needs its row entry restored; at later changes this step is skipped.
    if (content && !content->ActiveSelf()) {
      if (layoutElement) layoutElement->SetIgnoreLayout(false);
      content->SetActive(true);
    }
    if (anim) anim->SetTrigger("Bounce");
    return;
  }
  if (content) content->SetActive(false);
  // Needed when `content` is a block inside the badge: the badge's own object stays active then,
  // and its row entry would keep the gap open.
  if (layoutElement) layoutElement->SetIgnoreLayout(true);
}

}  // namespace hw
