#pragma once
#include "flow/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class AudioClip;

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
  static AudioPlayer* Instance() { return instance; }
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
  static AudioPlayer* instance;
};

}  // namespace hw
