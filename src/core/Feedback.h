#pragma once
// What the player hears, feels and is told: the sound sources and player (AudioSource,
// AudioPlayer), vibration (Vibration), toasts (ToastManager) and the animator helpers that play
// sounds, raise events, switch objects and face the camera from animation clips.
#include <cstddef>
#include <deque>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/UiText.h"

namespace hw {

class AudioClip;

// A sound source: plays clips once through the game's audio output, overlapping, at a pitch
// and a volume; keeps looping voices (the engine, the music); stops them all, and mutes. A muted
// source plays nothing and keeps no loop; the output's mute follows the source's.
class AudioSource : public Component {
  HW_COMPONENT(AudioSource)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;

  // a null clip plays nothing
  void PlayOneShot(AudioClip* clip, float pitch = 1.0f, float volume = 1.0f);
  void SetLoop(const char* voice, AudioClip* clip, float pitch, float volume);  // starts, retunes
  void StopLoop(const char* voice);
  void Stop();
  bool Mute() const { return mute; }
  void SetMute(bool muted);

  bool mute = false;
};

// What the level sounds like at its moments, beyond the clips that content wires into the
// components themselves: one clip per moment on the sound player (null: silent), so every
// caller names the moment and the sound player's content says how it sounds. (A button's click
// is the interface's own: UiButton::kClickClip.)
enum class Cue {
  Refusal,       // too little money, not enough wood
  WoodLoad,      // a log lands on the trailer
  StoneLoad,     // a stone lands on the trailer
  Full,          // the truck has no room left
  Piece,         // a piece lands in a construction site (PlayRising: quicker pace, higher)
  SiteComplete,  // a construction site is finished
  Win,           // every site of the level is finished
  Coin,          // coins earned (the ship)
  Payment,       // a piece paid into a building that unlocks
  Product,       // a factory's product comes out
  Purchase,      // something bought (a skin, an upgrade)
};
constexpr size_t kCueCount = size_t(Cue::Purchase) + 1;

// The level's sound player: every game sound plays on `audioSource`, overlapping what still
// plays. One per level scene, published as `Instance`. The sound setting is the flag
// "Soundplayerprefs" (true = muted, absent = sound on). From the victory event on the source is
// muted without touching the setting, so the next scene's player starts from the setting again.
//
// Beside the one-shots it keeps two loops: `musicAudioClip` from the first frame at
// `musicVolume`, and from the game's start the engine (`engineAudioClip`), whose pitch and
// volume follow the truck's speed as the truck reports it (SetEngineSpeed). The win cue plays
// when the last site is finished (the prepare-to-victory event), in the seconds before the
// victory event silences the level. Every frame it hands the game's time to the output's clock.
//
// The class-level operations do nothing without a player in the scene (sequences call them);
// a player without a source skips the source step.
class AudioPlayer : public Component {
  HW_COMPONENT(AudioPlayer)
 public:
  static constexpr const char* kMuteKey = "Soundplayerprefs";
  static constexpr float kRisingStep = 1.0f;    // semitones per quick repeat of a rising cue
  static constexpr int kRisingSteps = 12;       // an octave at most
  static constexpr float kRisingGap = 0.05f;    // seconds: quicker repeats climb but stay silent
  static constexpr float kRepeatGap = 0.04f;    // seconds: a cue again within it sounds once
  static constexpr float kShakeSeconds = 0.3f;  // a refused item's shake
  static constexpr float kShakeHertz = 18.0f;
  static constexpr float kWorldShake = 0.15f;  // world units

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // class-level
  static AudioPlayer* Instance() { return Game::CurrentManager<AudioPlayer>(); }
  static void Play(AudioClip* clip);
  // The moment's clip; the same cue again within kRepeatGap seconds is heard once.
  static void Play(Cue cue, float pitch = 1.0f);
  // The cue a step higher each time it comes within `risingWindow` seconds of the last one,
  // back to its own pitch after a pause; one that comes within kRisingGap of the last one heard
  // climbs the step unheard (a stream of pieces stays a run of notes, not a buzz).
  static void PlayRising(Cue cue);
  // The cue `seconds` later (a piece heard as it drops, after the cut that freed it); nothing
  // when the player is gone by then.
  static void PlayAfter(Cue cue, float seconds);
  // The refusal's buzz, and `item` (null: none) shakes sideways for kShakeSeconds and comes
  // back to where it was: a UI element by `shakeDistance` canvas units, a scene object by
  // kWorldShake.
  static void Refuse(GameObject* item);
  // The truck's speed in units per second, every frame it drives; the engine's pitch and
  // volume go from idle at 0 to full at `engineTopSpeed`.
  static void SetEngineSpeed(float speed);
  static void Stop();

  // the sound setting
  bool SettingMute() const;
  void SetSettingMute(bool muted);
  void ChangeMute();  // flips the setting and applies it to the source

  void OnGameStart();    // the engine starts
  void OnVictoryNear();  // the win cue
  void OnVictory();      // mutes the source; the setting stays

  AudioClip* CueClip(Cue cue) const;
  float RisingPitch() const;  // the pitch the next quick rising cue plays at

  // designer-set
  Ref<AudioSource> audioSource;
  AudioClip* refusalAudioClip = nullptr;
  AudioClip* woodLoadAudioClip = nullptr;
  AudioClip* stoneLoadAudioClip = nullptr;
  AudioClip* fullAudioClip = nullptr;
  AudioClip* pieceAudioClip = nullptr;
  AudioClip* siteCompleteAudioClip = nullptr;
  AudioClip* winAudioClip = nullptr;
  AudioClip* coinAudioClip = nullptr;
  AudioClip* paymentAudioClip = nullptr;
  AudioClip* productAudioClip = nullptr;
  AudioClip* purchaseAudioClip = nullptr;
  AudioClip* musicAudioClip = nullptr;
  float musicVolume = 0.3f;
  AudioClip* engineAudioClip = nullptr;
  float engineTopSpeed = 8.0f;
  float engineIdlePitch = 0.8f, engineTopPitch = 1.5f;
  float engineIdleVolume = 0.12f, engineTopVolume = 0.3f;
  float risingWindow = 0.6f;    // seconds
  float shakeDistance = 12.0f;  // canvas units

 private:
  Sequence Shake(Ref<GameObject> item);
  Sequence Delayed(Cue cue, float seconds);

  bool engineOn = false;
  float engineSpeed = 0.0f;
  int risingStep = 0;
  double lastRising = -1e9;       // the last rising cue, heard or not
  double lastRisingSound = -1e9;  // the last one heard
  double lastCue[kCueCount];      // when each cue was last heard (game time; set when created)
};

class Game;

// The game's door to the haptics package: one-shot vibrations that the package carries out only
// while its stored setting is on (default on), and that setting.
class Vibration {
 public:
  static constexpr int kCompleteMs = 40;  // a construction site or a building finished
  static constexpr int kPurchaseMs = 25;  // something bought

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
