#include "frontend/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "frontend/Synth.h"
#include "platform/engine/AssetStore.h"
#include "platform/render/AudioClip.h"

namespace hw::frontend {

AudioDevice::AudioDevice(AssetStore& assets, Log& log) : log_(log) {
  for (const auto& [name, asset] : assets.All())
    if (const auto* clip = dynamic_cast<const AudioClip*>(asset.get())) {
      if (!clip->unknownWaveform.empty())
        log_.Line("AudioClip " + name + ": unknown waveform \"" + clip->unknownWaveform +
                  "\", using a sine");
      clips_[name] = Synthesize(*clip, kSampleRate);
    }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Line(std::string("no audio device (") + SDL_GetError() + "): sound is off");
    return;
  }
  started_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    log_.Line(std::string("no audio device (") + SDL_GetError() + "): sound is off");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Play(const std::string& clip) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || muted_ || !device_) return;
  SDL_LockAudioDevice(device_);
  Voice* slot = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.samples) {
      slot = &v;
      break;
    }
    if (v.position > slot->position) slot = &v;  // all busy: replace the one nearest its end
  }
  slot->samples = &it->second;
  slot->position = 0;
  SDL_UnlockAudioDevice(device_);
}

void AudioDevice::Stop() {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  for (Voice& v : voices_) v = {};
  SDL_UnlockAudioDevice(device_);
}

void AudioDevice::SetMuted(bool muted) {
  muted_ = muted;
  if (muted) Stop();
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  static_cast<AudioDevice*>(self)->Mix(reinterpret_cast<float*>(stream),
                                       bytes / int(sizeof(float)));
}

void AudioDevice::Mix(float* out, int frames) {
  std::memset(out, 0, size_t(frames) * sizeof(float));
  for (Voice& v : voices_) {
    if (!v.samples) continue;
    const size_t n = std::min(size_t(frames), v.samples->size() - v.position);
    for (size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.position + i];
    v.position += n;
    if (v.position >= v.samples->size()) v = {};
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hw::frontend
