#pragma once
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/Services.h"

namespace hw {

// In-memory preference store (tests, and the fallback when no data directory can be used).
// `failWrites` stands for a disk that refuses every write: the values still change in memory
// (they are the session's truth) and the writes answer false.
class MemoryPrefStore : public PrefStore {
 public:
  bool HasKey(const std::string& key) const override;
  bool HoldsInt(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool DeleteKey(const std::string& key) override;
  std::vector<std::string> Keys() const override;

  int writes = 0;           // writes that answered true, for tests
  bool failWrites = false;  // tests: every write answers false (and still changes the value)

 private:
  struct Entry {
    bool isInt = true;
    int i = 0;
    std::string s;
  };
  std::unordered_map<std::string, Entry> values_;  // Keys() sorts
};

// Keeps every call, plays nothing. Its mute is the source's: one-shots are kept even while
// muted (the source holds them back), loops are not.
class RecordingAudio : public AudioOut {
 public:
  using AudioOut::Play;
  void Play(const std::string& clip, float pitch, float volume) override;
  void SetLoop(const std::string& voice, const std::string& clip, float pitch,
               float volume) override;
  void StopLoop(const std::string& voice) override;
  void Stop() override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted_; }
  void SetClock(double seconds) override { clock = seconds; }

  struct Sound {
    std::string clip;
    float pitch = 1.0f, volume = 1.0f;
    double time = 0.0;  // the clock when it was asked for
  };
  struct Loop {
    std::string clip;
    float pitch = 1.0f, volume = 1.0f;
    double since = 0.0;  // the clock when the voice started
  };
  // "play:Clip", "stop", "mute", "unmute", "loop:voice:Clip" (a voice started or given another
  // clip), "unloop:voice"
  std::vector<std::string> calls;
  std::vector<double> callClocks;     // the clock at each of `calls`
  std::vector<std::string> played;    // the one-shots' clip names, in order
  std::vector<Sound> sounds;          // the one-shots, with pitch, volume and clock
  std::map<std::string, Loop> loops;  // the loops playing now (none while muted)
  double clock = 0.0;

 private:
  void Call(std::string call);

  bool muted_ = false;
};

// Keeps the vibrations it would carry out; the setting is kept in memory (default on).
class RecordingHaptics : public Haptics {
 public:
  void Vibrate(int ms) override {
    if (enabled_) vibrations.push_back(ms);
  }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool e) override { enabled_ = e; }
  std::vector<int> vibrations;

 private:
  bool enabled_ = true;
};

class RecordingAnalytics : public Analytics {
 public:
  struct ProgressionEvent {
    ProgressionStatus status;
    std::string label1, label2;
    int score;
  };
  struct DesignEvent {
    std::string name;
    float value;
  };
  void Progression(ProgressionStatus s, const std::string& l1, const std::string& l2,
                   int score) override {
    progression.push_back({s, l1, l2, score});
  }
  void Design(const std::string& name, float value) override { design.push_back({name, value}); }
  std::vector<ProgressionEvent> progression;
  std::vector<DesignEvent> design;
};

// Uniform floats from a seeded Mersenne twister; the same seed gives the same numbers on every
// platform (the distribution is computed here, not by the library).
class SeededRandom : public Random {
 public:
  explicit SeededRandom(unsigned seed = 1) : engine_(seed) {}
  float Range(float min, float max) override;
  void Seed(unsigned seed) override { engine_.seed(seed); }

 private:
  std::mt19937 engine_;
};

// Keeps the lines; optionally echoes them to stderr.
class MemoryLog : public Log {
 public:
  explicit MemoryLog(bool echo = false) : echo_(echo) {}
  void Line(const std::string& line) override;
  std::vector<std::string> lines;

 private:
  bool echo_;
};

}  // namespace hw
