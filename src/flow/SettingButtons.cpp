/*
 * Three buttons whose OnClick methods are registered by name in the handler table. The sound and
 * vibration buttons share one pattern: a click changes the setting, then Refresh reads it back and
 * picks the sprite, so neither keeps a copy that could drift from the setting. The settings button
 * keeps no state either and toggles its block's active flag.
 */
#include "flow/SettingButtons.h"

#include "core/PrefFlags.h"
#include "flow/AudioPlayer.h"
#include "flow/Vibration.h"
#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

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
  // Read from the stored preferences, not from the player, so the image can be set in a scene
  // without one.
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
  // Closes the block even if the scene was saved with it open.
  if (content) content->SetActive(false);
}

void SettingBtn::OnClick() {
  if (content) content->SetActive(!content->ActiveSelf());
}

}  // namespace hw
