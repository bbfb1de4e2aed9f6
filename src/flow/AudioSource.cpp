/*
 * Forwards sound requests to the game's shared audio output by clip name, with a local mute flag
 * that also sets the output's mute.
 */
#include "flow/AudioSource.h"

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/services/AudioClip.h"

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
  // Acts on the shared output, so it isn't limited to clips started by this source.
  game().Audio().Stop();
}

void AudioSource::SetMute(bool muted) {
  mute = muted;
  game().Audio().SetMuted(muted);
}

}  // namespace hw
