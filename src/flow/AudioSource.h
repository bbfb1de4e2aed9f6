#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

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

}  // namespace hw
