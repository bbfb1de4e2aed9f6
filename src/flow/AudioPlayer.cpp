/*
 * Routes static play and stop requests to the AudioSource of the one registered player, and keeps
 * that source's mute in step with a stored preference. Awake applies the preference before
 * publishing the instance, so requests arriving through it meet the right mute state.
 */
#include "flow/AudioPlayer.h"

#include "core/GameEvents.h"
#include "core/PrefFlags.h"
#include "flow/AudioSource.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"

namespace hw {

HW_DEFINE_COMPONENT(AudioPlayer)

AudioPlayer* AudioPlayer::instance = nullptr;

void AudioPlayer::Reflect(Fields& fields) {
  fields("audioSource", audioSource);
}

void AudioPlayer::Awake() {
  if (audioSource) audioSource->SetMute(SettingMute());
  instance = this;
}

void AudioPlayer::Start() {
  VictoryEvent::Register(Bind(this, &AudioPlayer::OnVictory));
}

void AudioPlayer::OnDestroy() {
  // Clears the pointer only if it is still ours; another player's Awake may already have replaced
  // it.
  if (instance == this) instance = nullptr;
}

void AudioPlayer::Play(AudioClip* clip) {
  if (instance && instance->audioSource) instance->audioSource->PlayOneShot(clip);
}

void AudioPlayer::Stop() {
  if (instance && instance->audioSource) instance->audioSource->Stop();
}

bool AudioPlayer::SettingMute() const {
  return PrefFlags::GetBool(game().Prefs(), kMuteKey);
}

void AudioPlayer::SetSettingMute(bool muted) {
  PrefFlags::SetBool(game().Prefs(), kMuteKey, muted);
}

void AudioPlayer::ChangeMute() {
  SetSettingMute(!SettingMute());
  // Reads the flag back after writing, so the source follows what the preferences hold.
  if (audioSource) audioSource->SetMute(SettingMute());
}

void AudioPlayer::OnVictory() {
  if (audioSource) audioSource->SetMute(true);
}

}  // namespace hw
