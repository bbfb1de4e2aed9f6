#pragma once
// What the player hears, feels and is told: the sound sources and player (AudioSource,
// AudioPlayer), vibration (Vibration), toasts (ToastManager) and the animator helpers that play
// sounds, raise events, switch objects and face the camera from animation clips.
#include <deque>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/ui/UiText.h"

namespace hw {

class AudioClip;

// A sound source: plays clips once through the game's audio output, overlapping, stops them
// all, and mutes. A muted source plays nothing; the output's mute follows the source's.
class AudioSource : public Component {
  HW_COMPONENT(AudioSource)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;

  void PlayOneShot(AudioClip* clip);  // a null clip plays nothing
  void Stop();
  bool Mute() const { return mute; }
  void SetMute(bool muted);

  bool mute = false;
};

// The level's sound player: every game sound plays once on `audioSource`, overlapping what
// still plays. One per level scene, published as `Instance`. The sound setting is the flag
// "Soundplayerprefs" (true = muted, absent = sound on). From the victory event on the source is
// muted without touching the setting, so the next scene's player starts from the setting again.
//
// The class-level operations do nothing without a player in the scene (sequences call them);
// a player without a source skips the source step.
class AudioPlayer : public Component {
  HW_COMPONENT(AudioPlayer)
 public:
  static constexpr const char* kMuteKey = "Soundplayerprefs";

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // class-level
  static AudioPlayer* Instance() { return Game::CurrentManager<AudioPlayer>(); }
  static void Play(AudioClip* clip);
  static void Stop();

  // the sound setting
  bool SettingMute() const;
  void SetSettingMute(bool muted);
  void ChangeMute();  // flips the setting and applies it to the source

  void OnVictory();  // mutes the source; the setting stays

  // designer-set
  Ref<AudioSource> audioSource;

 private:
};

class Game;

// The game's door to the haptics package: one-shot vibrations that the package carries out only
// while its stored setting is on (default on), and that setting.
class Vibration {
 public:
  static void Vibrate(Game& game, int milliseconds);
  static bool Enabled(Game& game);
  static void SetEnabled(Game& game, bool enabled);
};

// The queue of short messages ("Truck is full!"): one per level scene, published as
// `Instance`. Messages play one at a time in the order they were queued.
//
// Every frame: with the queue empty the bool "Show" of `anim` falls to false; otherwise it is
// true, and when no message is on screen the oldest one goes into `toastTxt` and becomes active.
// A message stays active until the toast animation calls `OnAnimationEnd`, or at the latest
// `FallbackDuration()` seconds after it was taken (the animation may have been left early, or
// there may be no animator at all), so the queue never stalls. An end event counts only when
// the animator has entered a state since the message was taken: the end of an animation that
// was already playing then (started for an earlier message) does not cut the new one short.
class ToastManager : public Component {
  HW_COMPONENT(ToastManager)
 public:
  static constexpr float kFallbackMargin = 0.25f;     // seconds after the clip's length
  static constexpr float kDefaultToastLength = 2.0f;  // seconds, when no clip length is known

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterHandlers(class HandlerTable& table);

  // class-level; without a manager in the scene it does nothing
  static ToastManager* Instance() { return Game::CurrentManager<ToastManager>(); }
  static void Show(const std::string& text);

  // the toast animation's end event
  void OnAnimationEnd();

  // queries
  bool IsActive() const { return isActive; }
  size_t Waiting() const { return texts.size(); }
  // The longest a message stays active: the length of the toast clip (the longest state whose
  // clip calls OnAnimationEnd, at the animator's speed; kDefaultToastLength without one) plus
  // kFallbackMargin.
  float FallbackDuration() const;

  // designer-set
  Ref<UiText> toastTxt;
  Ref<Animator> anim;

 private:
  std::deque<std::string> texts;
  bool isActive = false;
  double activeUntil = 0.0;  // game time at which an active message is dropped at the latest
  int statesAtTake = -1;     // anim's state entries when the active message was taken
};

class GameEvent;
class HandlerTable;

// Lets animation events play and stop sounds through the scene's AudioPlayer ("PlayAudio"
// with a clip's name as argument, "StopAudio"). With `mute` it plays nothing but still stops.
class AnimatorAudioPlayer : public Component {
  HW_COMPONENT(AnimatorAudioPlayer)
 public:
  void Reflect(Fields& fields) override;
  static void RegisterHandlers(HandlerTable& table);

  void PlayAudio(AudioClip* clip);
  void StopAudio();

  bool mute = false;  // designer-set
};

// Lets animation events raise a parameterless game event ("Invoke" with the event asset's name
// as argument). An argument that names no game event is logged and raises nothing.
class AnimatorEventPlayer : public Component {
  HW_COMPONENT(AnimatorEventPlayer)
 public:
  static void RegisterHandlers(HandlerTable& table);

  void Invoke(GameEvent* gameEvent);
  void InvokeNamed(const std::string& eventName);  // the animation event's entry
};

// Runs the state machine on its own object exactly while `isActive` holds: applied when
// created and, after a change, at the next frame. Without a state machine it does nothing.
class AnimatorActivator : public Component {
  HW_COMPONENT(AnimatorActivator)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;

  bool isActive = true;  // designer-set, or keyed by an animation
  Ref<Animator> anim;    // found on the own object when created
};

// Turns its object every frame to face the way the main camera looks, so a label always shows
// its face to the camera. Without a main camera it keeps its rotation.
class Billboard : public Component {
  HW_COMPONENT(Billboard)
 public:
  void Update() override;
};

}  // namespace hw
