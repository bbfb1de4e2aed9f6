#include "core/Feedback.h"

#include <algorithm>
#include <cmath>

#include "core/Events.h"
#include "core/Values.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/AudioClip.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiText.h"

namespace hw {

HW_DEFINE_COMPONENT(AudioSource)

void AudioSource::Reflect(Fields& fields) {
  fields("mute", mute);
}

void AudioSource::Awake() {
  game().Audio().SetMuted(mute);
}

void AudioSource::PlayOneShot(AudioClip* clip) {
  if (clip && !mute) game().Audio().Play(clip->Name());
}

void AudioSource::Stop() {
  game().Audio().Stop();
}

void AudioSource::SetMute(bool muted) {
  mute = muted;
  game().Audio().SetMuted(muted);
}

HW_DEFINE_COMPONENT(AudioPlayer)

void AudioPlayer::Reflect(Fields& fields) {
  fields("audioSource", audioSource);
}

void AudioPlayer::Awake() {
  if (audioSource) audioSource->SetMute(SettingMute());
  game().SetManager(this);
}

void AudioPlayer::Start() {
  VictoryEvent::Register(Bind(this, &AudioPlayer::OnVictory));
}

void AudioPlayer::OnDestroy() {
  game().ClearManager(this);
}

void AudioPlayer::Play(AudioClip* clip) {
  AudioPlayer* player = Instance();
  if (player && player->audioSource) player->audioSource->PlayOneShot(clip);
}

void AudioPlayer::Stop() {
  AudioPlayer* player = Instance();
  if (player && player->audioSource) player->audioSource->Stop();
}

bool AudioPlayer::SettingMute() const {
  return PrefFlags::GetBool(game().Prefs(), kMuteKey);
}

void AudioPlayer::SetSettingMute(bool muted) {
  PrefFlags::SetBool(game().Prefs(), kMuteKey, muted);
}

void AudioPlayer::ChangeMute() {
  SetSettingMute(!SettingMute());
  if (audioSource) audioSource->SetMute(SettingMute());
}

void AudioPlayer::OnVictory() {
  if (audioSource) audioSource->SetMute(true);
}

void Vibration::Vibrate(Game& game, int milliseconds) {
  game.GetHaptics().Vibrate(milliseconds);
}

bool Vibration::Enabled(Game& game) {
  return game.GetHaptics().Enabled();
}

void Vibration::SetEnabled(Game& game, bool enabled) {
  game.GetHaptics().SetEnabled(enabled);
}

HW_DEFINE_COMPONENT(ToastManager)

void ToastManager::Reflect(Fields& fields) {
  fields("toastTxt", toastTxt);
  fields("anim", anim);
}

void ToastManager::RegisterHandlers(HandlerTable& table) {
  table.Add<ToastManager>("OnAnimationEnd", &ToastManager::OnAnimationEnd);
}

void ToastManager::Awake() {
  game().SetManager(this);
}

void ToastManager::OnDestroy() {
  game().ClearManager(this);
}

void ToastManager::Show(const std::string& text) {
  if (ToastManager* toasts = Instance()) toasts->texts.push_back(text);
}

void ToastManager::OnAnimationEnd() {
  // The end of an animation that was already playing when the message was taken (its state was
  // entered before) belongs to an earlier message.
  if (anim && anim->StatesEntered() == statesAtTake) return;
  isActive = false;
}

float ToastManager::FallbackDuration() const {
  // The longest state whose clip reports the end of a toast; the default without one.
  float length = 0.0f;
  if (anim && anim->Controller()) {
    for (const AnimatorState& state : anim->Controller()->states) {
      if (!state.clip) continue;
      for (const AnimationEvent& event : state.clip->Events()) {
        if (event.function != "OnAnimationEnd") continue;
        const float speed = std::fabs(state.speed * anim->Speed());
        if (speed > 0.0f) length = std::max(length, state.Length() / speed);
      }
    }
  }
  return (length > 0.0f ? length : kDefaultToastLength) + kFallbackMargin;
}

void ToastManager::Update() {
  if (isActive && game().TimeExact() >= activeUntil) isActive = false;
  if (texts.empty()) {
    if (anim) anim->SetBool("Show", false);
    return;
  }
  if (anim) anim->SetBool("Show", true);
  if (isActive) return;
  if (toastTxt) toastTxt->SetText(texts.front());
  texts.pop_front();
  isActive = true;
  statesAtTake = anim ? anim->StatesEntered() : -1;
  activeUntil = game().TimeExact() + FallbackDuration();
}

HW_DEFINE_COMPONENT(AnimatorAudioPlayer)
HW_DEFINE_COMPONENT(AnimatorEventPlayer)
HW_DEFINE_COMPONENT(AnimatorActivator)
HW_DEFINE_COMPONENT(Billboard)

// sounds

void AnimatorAudioPlayer::Reflect(Fields& fields) {
  fields("mute", mute);
}

void AnimatorAudioPlayer::RegisterHandlers(HandlerTable& table) {
  table.Add<AnimatorAudioPlayer, AudioClip>("PlayAudio", &AnimatorAudioPlayer::PlayAudio);
  table.Add<AnimatorAudioPlayer>("StopAudio", &AnimatorAudioPlayer::StopAudio);
}

void AnimatorAudioPlayer::PlayAudio(AudioClip* clip) {
  if (!mute) AudioPlayer::Play(clip);
}

void AnimatorAudioPlayer::StopAudio() {
  AudioPlayer::Stop();
}

// events

void AnimatorEventPlayer::RegisterHandlers(HandlerTable& table) {
  table.Add<AnimatorEventPlayer>("Invoke", &AnimatorEventPlayer::InvokeNamed);
}

void AnimatorEventPlayer::Invoke(GameEvent* gameEvent) {
  if (gameEvent) gameEvent->Raise();
}

void AnimatorEventPlayer::InvokeNamed(const std::string& eventName) {
  GameEvent* event = game().Assets().Find<GameEvent>(HandlerTable::AssetName(eventName));
  if (!event) {
    game().GetLog().Line("AnimatorEventPlayer on " + gameObject().Path() + ": no game event '" +
                         eventName + "'");
    return;
  }
  Invoke(event);
}

// state machine switch

void AnimatorActivator::Reflect(Fields& fields) {
  fields("isActive", isActive);
}

void AnimatorActivator::Awake() {
  anim = gameObject().GetComponent<Animator>();
  if (anim) anim->SetEnabled(isActive);
}

void AnimatorActivator::Update() {
  if (anim && anim->Enabled() != isActive) anim->SetEnabled(isActive);
}

// facing the camera

void Billboard::Update() {
  const Camera* camera = Camera::Main(scene());
  if (camera) transform().SetForward(camera->transform().Forward());
}

}  // namespace hw
