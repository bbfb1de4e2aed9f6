/*
 * Prepares the samples of the sound clips, opens an SDL device and mixes the playing sounds
 * whenever SDL asks for a block. Game calls edit the one-shot and loop slots, while SDL runs
 * `Callback`, which has `Mix` add the slots up; `mutex_` keeps the two apart. In paced mode two
 * condition variables link the sides: `SetClock` wakes a waiting callback, and a mixed block wakes
 * callers held in `CatchUp`. Slots point into `clips_`, which is filled before the device opens
 * and then left alone.
 */
#include "frontend/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "frontend/SoundBank.h"
#include "platform/engine/AssetStore.h"
#include "platform/render/AudioClip.h"

namespace hw::frontend {

namespace {
// At this rate a gain of 0.5 needs 1000 samples, about 23 ms, to return to 1.
constexpr float kLimiterRecovery = 0.0005f;              // gain regained per sample after a peak
constexpr auto kCatchUpLimit = std::chrono::seconds(2);  // the longest a call waits for the mix

// The sample at fractional `position` of `s`, read linearly between its neighbours; `wrap`
// reads past the end from the start (loops).
float Sample(const std::vector<float>& s, double position, bool wrap) {
  // `s` must not be empty, because of the modulo. Position 2.25 gives 0.75 * s[2] + 0.25 * s[3];
  // past its last sample a one-shot slopes towards silence.
  const size_t n = s.size();
  const size_t k = size_t(position);
  const float f = float(position - double(k));
  const float a = s[k % n];
  const float b = k + 1 < n ? s[k + 1] : (wrap ? s[0] : 0.0f);
  return a + (b - a) * f;
}
}  // namespace

AudioDevice::AudioDevice(AssetStore& assets, Log& log) : log_(log) {
  for (const auto& [name, asset] : assets.All())
    if (const auto* clip = dynamic_cast<const AudioClip*>(asset.get()))
      clips_[name] = ClipSamples(name, *clip, kSampleRate, log_);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Line(std::string("no audio device (") + SDL_GetError() + "): sound is off");
    return;
  }
  // Kept apart from `device_`: if opening fails below, the destructor still has to quit the
  // subsystem.
  started_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  paced_ = driver && std::strcmp(driver, "disk") == 0;
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBlock;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  // With no changes allowed, SDL converts for the hardware, so the callback can count on mono
  // floats at kSampleRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    log_.Line(std::string("no audio device (") + SDL_GetError() + "): sound is off");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_) {
    std::unique_lock<std::mutex> lock(mutex_);
    CatchUp(lock);
    closing_ = true;  // from here the mix goes on without waiting for the clock
    clockMoved_.notify_all();
    if (paced_)  // the recording reaches the game's last clock
      caughtUp_.wait_for(lock, kCatchUpLimit, [this] { return rendered_ >= ClockSample(); });
    // Closing waits for a running callback, which needs this mutex, so holding it here would
    // deadlock.
    lock.unlock();
    SDL_CloseAudioDevice(device_);
  }
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Mirrors the wait in `Callback`. With blocks of 512 and the clock at sample 1300, it returns once
// 1024 samples are rendered, just where the mixer stops until the clock reaches 1536. Waiting
// releases the lock, so the mixer can run; after a timeout the caller simply goes on.
void AudioDevice::CatchUp(std::unique_lock<std::mutex>& lock) {
  if (!paced_ || !device_) return;
  caughtUp_.wait_for(lock, kCatchUpLimit,
                     [this] { return closing_ || rendered_ + blockFrames_ > ClockSample(); });
}

void AudioDevice::Play(const std::string& clip, float pitch, float volume) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || it->second.empty() || muted_ || !device_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  CatchUp(lock);
  Voice* slot = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.samples) {
      slot = &v;
      break;
    }
    if (v.position > slot->position) slot = &v;  // all busy: replace the one nearest its end
  }
  *slot = {&it->second, 0.0, paced_ ? ClockSample() : -1, std::clamp(pitch, 0.25f, 4.0f),
           std::clamp(volume, 0.0f, 1.0f)};
}

void AudioDevice::SetLoop(const std::string& voice, const std::string& clip, float pitch,
                          float volume) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || it->second.empty() || muted_ || !device_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  CatchUp(lock);
  Loop* slot = nullptr;
  for (Loop& l : loops_)
    if (l.samples && l.voice == voice) slot = &l;
  if (!slot)
    for (Loop& l : loops_)
      if (!l.samples) {
        slot = &l;
        break;
      }
  if (!slot) return;  // every loop voice is taken
  // A new voice or another clip starts at position 0 and volume 0, so its first block fades it in,
  // with the pitch already in place. The same clip keeps its position and only glides.
  if (slot->samples != &it->second) {
    *slot = {};
    slot->voice = voice;
    slot->clip = clip;
    slot->samples = &it->second;
    slot->pitch = std::clamp(pitch, 0.25f, 4.0f);
  }
  slot->targetPitch = std::clamp(pitch, 0.25f, 4.0f);
  slot->targetVolume = std::clamp(volume, 0.0f, 1.0f);
  // Asking again for a loop that is still fading out revives it.
  slot->stopping = false;
}

void AudioDevice::StopLoop(const std::string& voice) {
  if (!device_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  CatchUp(lock);
  for (Loop& l : loops_)
    if (l.samples && l.voice == voice) {
      l.targetVolume = 0.0f;
      // The slot stays taken until `Mix` has rendered the fade and clears it.
      l.stopping = true;
    }
}

void AudioDevice::StopLocked() {
  for (Voice& v : voices_) v = {};
  for (Loop& l : loops_) l = {};
}

void AudioDevice::Stop() {
  if (!device_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  CatchUp(lock);
  StopLocked();
}

void AudioDevice::SetMuted(bool muted) {
  muted_ = muted;
  // Loops are dropped, not paused: after unmuting they stay silent until `SetLoop` is called
  // again.
  if (muted) Stop();
}

void AudioDevice::SetClock(double seconds) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The clock never runs backwards, even if a smaller time is passed in.
    clock_ = std::max(clock_, seconds);
  }
  if (paced_) clockMoved_.notify_all();
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  const int frames = bytes / int(sizeof(float));
  std::unique_lock<std::mutex> lock(d->mutex_);
  d->blockFrames_ = frames;
  if (d->paced_)
    d->clockMoved_.wait(lock,
                        [&] { return d->closing_ || d->ClockSample() >= d->rendered_ + frames; });
  d->Mix(reinterpret_cast<float*>(stream), frames);
  lock.unlock();
  if (d->paced_) d->caughtUp_.notify_all();
}

void AudioDevice::Mix(float* out, int frames) {
  std::memset(out, 0, size_t(frames) * sizeof(float));
  for (Voice& v : voices_) {
    if (!v.samples) continue;
    int i = 0;
    if (v.start >= 0) {  // waits for its sample of the game clock
      if (v.start >= rendered_ + frames) continue;
      // With 1024 samples rendered and a start of 1300, the sound begins at index 276 of this
      // block. A start already passed begins at index 0.
      i = int(std::max(0LL, v.start - rendered_));
      v.start = -1;
    }
    const std::vector<float>& s = *v.samples;
    for (; i < frames && v.position < double(s.size()); ++i) {
      out[i] += Sample(s, v.position, false) * v.volume;
      v.position += v.pitch;
    }
    if (v.position >= double(s.size())) v = {};
  }
  for (Loop& l : loops_) {
    if (!l.samples) continue;
    const std::vector<float>& s = *l.samples;
    const double n = double(s.size());
    const float p0 = l.pitch, v0 = l.volume;
    for (int i = 0; i < frames; ++i) {
      const float k = float(i + 1) / float(frames);  // glide over the block
      out[i] += Sample(s, l.position, true) * (v0 + (l.targetVolume - v0) * k);
      // The wrap keeps the fraction, so the seam of the loop causes no jump in position.
      l.position = std::fmod(l.position + double(p0 + (l.targetPitch - p0) * k), n);
    }
    l.pitch = l.targetPitch;
    l.volume = l.targetVolume;
    // A loop merely set to volume 0 keeps its slot and goes on advancing silently.
    if (l.stopping && l.volume <= 0.0f) l = {};
  }
  for (int i = 0; i < frames; ++i) {
    const float x = out[i] * kMasterGain;
    const float peak = std::abs(x) * limiterGain_;
    // The gain drops at once: x = 1.8 sets it to 0.5, giving 0.9, and it then climbs back across
    // blocks.
    if (peak > kHeadroom) limiterGain_ = kHeadroom / std::abs(x);
    out[i] = std::clamp(x * limiterGain_, -kHeadroom, kHeadroom);
    limiterGain_ = std::min(1.0f, limiterGain_ + kLimiterRecovery);
  }
  // Advanced last, since the voices above take `rendered_` as the first sample of this block.
  rendered_ += frames;
}

}  // namespace hw::frontend
