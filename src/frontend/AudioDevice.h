#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace hw {
class AssetStore;
class Log;
}  // namespace hw

namespace hw::frontend {

// The real AudioOut: SDL audio, mixing up to kVoices one-shot clips. Every AudioClip asset of
// the store is synthesised when the device opens. Without an audio device it writes one log
// line and plays nothing, but still keeps its mute state.
class AudioDevice : public AudioOut {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kVoices = 16;

  AudioDevice(AssetStore& assets, Log& log);
  ~AudioDevice() override;

  // AudioOut
  void Play(const std::string& clip) override;
  void Stop() override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted_; }

  bool Open() const { return device_ != 0; }

 private:
  struct Voice {
    const std::vector<float>* samples = nullptr;
    size_t position = 0;
  };
  static void Callback(void* self, unsigned char* stream, int bytes);
  void Mix(float* out, int frames);

  std::map<std::string, std::vector<float>> clips_;
  Voice voices_[kVoices];
  unsigned device_ = 0;
  bool muted_ = false;
  bool started_ = false;
  Log& log_;
};

}  // namespace hw::frontend
