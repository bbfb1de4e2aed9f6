#pragma once
#include <map>
#include <string>

#include "platform/services/Services.h"

namespace hw {
class AssetStore;
class Log;
}  // namespace hw

namespace hw::frontend {

// The browser's AudioOut: Web Audio, up to kVoices one-shot clips at once (a new one past that
// stops the oldest), each at its pitch (playback rate) and volume (a gain), and looping voices
// whose rate and gain glide to what is asked for. Every AudioClip asset is made when it is
// made (its recording where the page's build carries it, else its recipe: SoundBank.h) and
// handed to the page as a sound buffer. Browsers start sound only after a user gesture: the page's
// first touch, click or key resumes it, and clips asked for before that are dropped, not queued.
// Without Web Audio it writes one log line and plays nothing, but still keeps its mute state.
class WebAudio : public AudioOut {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kVoices = 16;

  WebAudio(AssetStore& assets, Log& log);

  // AudioOut
  using AudioOut::Play;
  void Play(const std::string& clip, float pitch, float volume) override;
  void SetLoop(const std::string& voice, const std::string& clip, float pitch,
               float volume) override;
  void StopLoop(const std::string& voice) override;
  void Stop() override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted_; }

  // the page hidden and shown again: the sound stops and goes on with it
  void Suspend();
  void Resume();

 private:
  std::map<std::string, int> clips_;  // clip name to the page's buffer index
  std::map<std::string, int> loops_;  // voice name to the buffer it loops
  bool open_ = false;
  bool muted_ = false;
};

}  // namespace hw::frontend
