#pragma once
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace hw {
class AssetStore;
class Log;
}  // namespace hw

namespace hw::frontend {

// The real AudioOut: SDL audio, mono at kSampleRate, mixing up to kVoices one-shots and kLoops
// looping voices. Every AudioClip asset is made ready when the device opens (its recording, else
// its recipe: SoundBank.h). A loop's pitch and volume glide to the values asked for over one
// mixing block, and a stopped loop fades out, so neither clicks. The mix goes through a limiter:
// however many sounds overlap, no sample reaches full scale.
//
// Under SDL's disk driver (SDL_AUDIODRIVER=disk: a recording, nobody listens) the mixer keeps
// to the game's clock (SetClock) instead of the device's: it renders a block only once the game
// has reached its end, and starts every one-shot on the sample of the clock it was asked at,
// so the file's sample n is game time n / kSampleRate whatever the speed of either side (run
// the driver with SDL_DISKAUDIODELAY=0 to let it go as fast as the game). Every other change
// (a loop set, retuned or stopped, a stop, a mute) waits until the mix has reached the clock's
// last whole block and lands there, so the same run writes the same file. On shutdown it
// renders up to the last clock before it closes (what SDL writes on until it has closed is
// not the game's).
//
// Without an audio device it writes one log line and plays nothing, but keeps its mute state.
class AudioDevice : public AudioOut {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kVoices = 16;
  static constexpr int kLoops = 4;
  static constexpr int kBlock = 512;        // samples per mixing block
  static constexpr float kHeadroom = 0.9f;  // the limiter's ceiling
  static constexpr float kMasterGain = 0.8f;

  AudioDevice(AssetStore& assets, Log& log);
  ~AudioDevice() override;

  // AudioOut
  using AudioOut::Play;
  void Play(const std::string& clip, float pitch, float volume) override;
  void SetLoop(const std::string& voice, const std::string& clip, float pitch,
               float volume) override;
  void StopLoop(const std::string& voice) override;
  void Stop() override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted_; }
  void SetClock(double seconds) override;

  bool Open() const { return device_ != 0; }
  bool KeepsToGameClock() const { return paced_; }

 private:
  struct Voice {
    const std::vector<float>* samples = nullptr;
    double position = 0.0;
    long long start = -1;  // the sample it starts on (game clock); -1: at once
    float pitch = 1.0f, volume = 1.0f;
  };
  struct Loop {
    std::string voice, clip;
    const std::vector<float>* samples = nullptr;
    double position = 0.0;
    float pitch = 1.0f, volume = 0.0f;              // now
    float targetPitch = 1.0f, targetVolume = 0.0f;  // asked for
    bool stopping = false;
  };
  static void Callback(void* self, unsigned char* stream, int bytes);
  void Mix(float* out, int frames);  // with mutex_ held
  void StopLocked();
  // Paced: waits (with mutex_ held by `lock`) until the mix has reached the clock's last whole
  // block, so every change lands on a sample fixed by the clock alone.
  void CatchUp(std::unique_lock<std::mutex>& lock);
  long long ClockSample() const { return (long long)(clock_ * kSampleRate + 0.5); }

  std::map<std::string, std::vector<float>> clips_;
  Voice voices_[kVoices];
  Loop loops_[kLoops];
  std::mutex mutex_;  // our own lock (not SDL's), so that a paced callback may wait on it
  std::condition_variable clockMoved_;  // the clock went on (a paced mix may go on)
  std::condition_variable caughtUp_;    // a block was mixed
  double clock_ = 0.0;
  long long rendered_ = 0;    // samples handed to the device so far
  int blockFrames_ = kBlock;  // samples the device asks for at a time
  float limiterGain_ = 1.0f;
  bool paced_ = false;
  bool closing_ = false;
  unsigned device_ = 0;
  bool muted_ = false;
  bool started_ = false;
  Log& log_;
};

}  // namespace hw::frontend
