/*
 * Gives the player sounds, shakes, toast messages and vibration, and lets animation events trigger
 * sounds and game events. Gameplay code calls static methods that look up the current AudioPlayer
 * or ToastManager and do nothing without one. A sound goes from AudioPlayer, which picks clip,
 * timing and pitch, through its AudioSource, which drops new sounds while muted, to the game's
 * shared audio. AudioPlayer's Update refreshes the music and engine loops, the engine only after
 * the game-start event; ToastManager's Update shows queued texts one at a time.
 */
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
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace hw {

HW_DEFINE_COMPONENT(AudioSource)

void AudioSource::Reflect(Fields& fields) {
  fields("mute", mute);
}

void AudioSource::Awake() {
  game().Audio().SetMuted(mute);
}

void AudioSource::PlayOneShot(AudioClip* clip, float pitch, float volume) {
  if (clip && !mute) game().Audio().Play(clip->Name(), pitch, volume);
}

// A null clip stops the voice even while muted, so clearing a clip field ends its loop at the next
// refresh.
void AudioSource::SetLoop(const char* voice, AudioClip* clip, float pitch, float volume) {
  if (!clip) {
    StopLoop(voice);
    return;
  }
  if (!mute) game().Audio().SetLoop(voice, clip->Name(), pitch, volume);
}

void AudioSource::StopLoop(const char* voice) {
  game().Audio().StopLoop(voice);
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
  fields("refusalAudioClip", refusalAudioClip);
  fields("woodLoadAudioClip", woodLoadAudioClip);
  fields("stoneLoadAudioClip", stoneLoadAudioClip);
  fields("fullAudioClip", fullAudioClip);
  fields("pieceAudioClip", pieceAudioClip);
  fields("siteCompleteAudioClip", siteCompleteAudioClip);
  fields("winAudioClip", winAudioClip);
  fields("coinAudioClip", coinAudioClip);
  fields("paymentAudioClip", paymentAudioClip);
  fields("productAudioClip", productAudioClip);
  fields("purchaseAudioClip", purchaseAudioClip);
  fields("musicAudioClip", musicAudioClip);
  fields("musicVolume", musicVolume);
  fields("engineAudioClip", engineAudioClip);
  fields("engineTopSpeed", engineTopSpeed);
  fields("engineIdlePitch", engineIdlePitch);
  fields("engineTopPitch", engineTopPitch);
  fields("engineIdleVolume", engineIdleVolume);
  fields("engineTopVolume", engineTopVolume);
  fields("risingWindow", risingWindow);
  fields("shakeDistance", shakeDistance);
}

void AudioPlayer::Awake() {
  // With game time near 0, the first play of a cue lies about 1e9 seconds after this mark, so the
  // repeat gap does not swallow it.
  std::fill(std::begin(lastCue), std::end(lastCue), -1e9);
  // SetMute also writes the source's mute field, so the saved setting wins whether the source's
  // own Awake runs before or after this one.
  if (audioSource) audioSource->SetMute(SettingMute());
  game().SetManager(this);
}

// Registering throws without the event collector and the events manager. Both publish themselves
// in their Awake, so this waits for Start.
void AudioPlayer::Start() {
  VictoryEvent::Register(Bind(this, &AudioPlayer::OnVictory));
  GamePrepareToVictoryEvent::Register(Bind(this, &AudioPlayer::OnVictoryNear));
  GameStartEvent::Register(Bind(this, &AudioPlayer::OnGameStart));
}

void AudioPlayer::Update() {
  // Set ahead of the mute test, so the audio clock keeps following game time while nothing may
  // sound.
  game().Audio().SetClock(game().TimeExact());
  if (!audioSource || audioSource->Mute()) return;
  audioSource->SetLoop("music", musicAudioClip, 1.0f, musicVolume);
  if (!engineOn) return;
  // The share of top speed, held to 0..1: speed 5 of 10 gives 0.5, so an idle pitch of 0.8 and a
  // top pitch of 1.4 yield 1.1. A top speed of 0 or less leaves the engine at idle and avoids the
  // division.
  const float k = engineTopSpeed > 0 ? std::clamp(engineSpeed / engineTopSpeed, 0.0f, 1.0f) : 0;
  audioSource->SetLoop("engine", engineAudioClip,
                       engineIdlePitch + (engineTopPitch - engineIdlePitch) * k,
                       engineIdleVolume + (engineTopVolume - engineIdleVolume) * k);
}

// The loops run in the game's audio, not in this component, so they are stopped by name here or
// they could play on after the scene.
void AudioPlayer::OnDestroy() {
  if (audioSource) {
    audioSource->StopLoop("music");
    audioSource->StopLoop("engine");
  }
  game().ClearManager(this);
}

void AudioPlayer::Play(AudioClip* clip) {
  AudioPlayer* player = Instance();
  if (player && player->audioSource) player->audioSource->PlayOneShot(clip);
}

void AudioPlayer::Play(Cue cue, float pitch) {
  AudioPlayer* player = Instance();
  if (!player || !player->audioSource || !player->CueClip(cue)) return;
  const double now = player->game().TimeExact();
  double& last = player->lastCue[size_t(cue)];
  if (now - last < double(kRepeatGap)) return;  // heard once
  last = now;
  player->audioSource->PlayOneShot(player->CueClip(cue), pitch);
}

void AudioPlayer::PlayRising(Cue cue) {
  AudioPlayer* player = Instance();
  if (!player) return;
  // Read before risingStep and lastRising change: RisingPitch works out the coming step from the
  // old values, and after the update it would answer one step too high.
  const float pitch = player->RisingPitch();
  const double now = player->game().TimeExact();
  const bool quick = now - player->lastRising <= double(player->risingWindow);
  // Calls within risingWindow of each other climb 0, 1, 2 and so on up to kRisingSteps; a longer
  // pause starts again at 0. Steps count even when kRisingGap keeps them silent, so the next
  // audible one jumps to the pitch reached.
  player->risingStep = quick ? std::min(player->risingStep + 1, kRisingSteps) : 0;
  player->lastRising = now;
  if (quick && now - player->lastRisingSound < double(kRisingGap)) return;  // a step, unheard
  player->lastRisingSound = now;
  Play(cue, pitch);
}

// The sequence runs on the player component and waits in game time; the cue then passes through
// Play and its repeat gap like any other.
void AudioPlayer::PlayAfter(Cue cue, float seconds) {
  if (AudioPlayer* player = Instance()) player->StartSequence(player->Delayed(cue, seconds));
}

Sequence AudioPlayer::Delayed(Cue cue, float seconds) {
  co_await Seconds(seconds);
  Play(cue);
}

float AudioPlayer::RisingPitch() const {
  const bool quick = game().TimeExact() - lastRising <= double(risingWindow);
  const int step = quick ? std::min(risingStep + 1, kRisingSteps) : 0;
  // Equal-tempered tuning: 12 semitones double the pitch. With kRisingStep at 2, step 3 is 6
  // semitones up, 2^(6/12) or about 1.41.
  return std::pow(2.0f, float(step) * kRisingStep / 12.0f);
}

// A null item gives the sound alone. Without a player there is no shake either, since the sequence
// needs a component to run on.
void AudioPlayer::Refuse(GameObject* item) {
  AudioPlayer* player = Instance();
  if (!player) return;
  Play(Cue::Refusal);
  if (item) player->StartSequence(player->Shake(Ref<GameObject>(item)));
}

// Swings the item sideways in a fading sine. Each frame sets the position from the rest position
// taken at the start instead of adding to the current one, so offsets do not pile up, and the last
// pass writes the rest position back with a swing of 0. UI items move by shakeDistance, others by
// kWorldShake on local x.
Sequence AudioPlayer::Shake(Ref<GameObject> item) {
  RectTransform* rect = item->GetComponent<RectTransform>();
  const glm::vec2 anchored = rect ? rect->AnchoredPosition() : glm::vec2(0);
  const glm::vec3 local = item->transform().LocalPosition();
  const NextFrame nextFrame;
  const double start = game().TimeExact();
  for (;;) {
    const float t = float(game().TimeExact() - start);
    if (!item) co_return;  // gone while it shook
    const bool done = t >= kShakeSeconds;
    // The second factor fades the swing in a straight line: halfway through kShakeSeconds a
    // shakeDistance of 8 moves the item by at most 4.
    const float swing =
        done ? 0.0f : std::sin(6.2831853f * kShakeHertz * t) * (1.0f - t / kShakeSeconds);
    if (rect)
      rect->SetAnchoredPosition(anchored + glm::vec2(swing * shakeDistance, 0.0f));
    else
      item->transform().SetLocalPosition(local + glm::vec3(swing * kWorldShake, 0.0f, 0.0f));
    if (done) co_return;
    co_await nextFrame;
  }
}

// Only stores the speed; Update turns it into pitch and volume. A negative speed counts as 0, so
// the engine idles.
void AudioPlayer::SetEngineSpeed(float speed) {
  if (AudioPlayer* player = Instance()) player->engineSpeed = std::max(0.0f, speed);
}

void AudioPlayer::Stop() {
  AudioPlayer* player = Instance();
  if (player && player->audioSource) player->audioSource->Stop();
}

// A new cue needs a case here: without one it gets null, and Play treats that as a silent cue.
AudioClip* AudioPlayer::CueClip(Cue cue) const {
  switch (cue) {
    case Cue::Refusal:
      return refusalAudioClip;
    case Cue::WoodLoad:
      return woodLoadAudioClip;
    case Cue::StoneLoad:
      return stoneLoadAudioClip;
    case Cue::Full:
      return fullAudioClip;
    case Cue::Piece:
      return pieceAudioClip;
    case Cue::SiteComplete:
      return siteCompleteAudioClip;
    case Cue::Win:
      return winAudioClip;
    case Cue::Coin:
      return coinAudioClip;
    case Cue::Payment:
      return paymentAudioClip;
    case Cue::Product:
      return productAudioClip;
    case Cue::Purchase:
      return purchaseAudioClip;
  }
  return nullptr;
}

bool AudioPlayer::SettingMute() const {
  return PrefFlags::GetBool(game().Prefs(), kMuteKey);
}

void AudioPlayer::SetSettingMute(bool muted) {
  PrefFlags::SetBool(game().Prefs(), kMuteKey, muted);
}

// Flips the saved flag, not the source's state, so the choice is kept even with no source
// assigned.
void AudioPlayer::ChangeMute() {
  SetSettingMute(!SettingMute());
  if (audioSource) audioSource->SetMute(SettingMute());
}

void AudioPlayer::OnGameStart() {
  engineOn = true;
}

// Sounds at the prepare stage because OnVictory, run after the countdown, mutes the source.
void AudioPlayer::OnVictoryNear() {
  Play(Cue::Win);
}

// Mutes the source without touching the saved setting, so the next AudioPlayer to wake starts from
// the player's own choice.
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

// A time limit for a toast whose end event does not arrive. A 3-second state at speed 2 counts as
// 1.5 seconds; negative speeds count by size, and speed 0 is skipped because it would divide by
// zero. The margin lets the animation's own event come first.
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

// Takes the next text only once the current toast has ended, by its event or by time. "Show" turns
// false on the update after the last text is taken, possibly while that toast is still active, so
// isActive spaces the messages and does not drive the animator.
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

// Calls Raise on the asset, so for VictoryEvent and GameOverEvent the ShowPanel call in their
// static Invoke is not reached.
void AnimatorEventPlayer::Invoke(GameEvent* gameEvent) {
  if (gameEvent) gameEvent->Raise();
}

// An unknown name is logged with the object's path and skipped, so a misspelt animation event does
// not stop the game.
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

// Compares every frame, so a change to isActive from anywhere reaches the animator at the next
// update. The Animator is looked up once in Awake; one added later is not driven.
void AnimatorActivator::Update() {
  if (anim && anim->Enabled() != isActive) anim->SetEnabled(isActive);
}

// facing the camera

void Billboard::Update() {
  const Camera* camera = Camera::Main(scene());
  // Copies the camera's direction instead of aiming at its position, so billboards stay parallel
  // to one another across the screen. Without a main camera the last rotation stays.
  if (camera) transform().SetForward(camera->transform().Forward());
}

}  // namespace hw
