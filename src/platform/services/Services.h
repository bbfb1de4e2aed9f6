#pragma once
#include <string>
#include <vector>

namespace hw {

// The device-facing services the Game owns. Each has a headless implementation that tests
// inspect and a real one; game code reaches them through the class-level operations the game
// rules name, never directly as globals.

// Persistent key-value preference store: integer and string values under string keys.
// A write that returns true reads back as written for the rest of the run; the store takes it
// to the disk off the frame path, soon after (see SqlitePrefStore), and never makes the caller
// wait for the disk.
class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual std::string GetString(const std::string& key,
                                const std::string& defaultValue = "") const = 0;
  // Returns false when the store could not record the value.
  virtual bool SetInt(const std::string& key, int value) = 0;
  virtual bool SetString(const std::string& key, const std::string& value) = 0;
  virtual bool DeleteKey(const std::string& key) = 0;
  // Every key, sorted, for tools and dumps.
  virtual std::vector<std::string> Keys() const = 0;
  // A safe point for housekeeping (scene loads): the SQLite store checkpoints its journal soon
  // after.
  virtual void Checkpoint() {}
  // Called once at the end of every frame: a store without a writer thread commits the frame's
  // writes here.
  virtual void EndFrame() {}
};

// Plays sound clips once. Clips are named assets.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual void Play(const std::string& clip) = 0;
  virtual void Stop() = 0;  // stops every playing clip
  virtual void SetMuted(bool muted) = 0;
  virtual bool Muted() const = 0;
};

// One-shot vibrations, carried out only while the haptics setting (stored by the service under
// a key of its own, default on) is on.
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Vibrate(int milliseconds) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

enum class ProgressionStatus { Start, Complete };

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Progression(ProgressionStatus status, const std::string& label1,
                           const std::string& label2, int score) = 0;
  virtual void Design(const std::string& name, float value) = 0;
};

// Seeded uniform random numbers.
class Random {
 public:
  virtual ~Random() = default;
  virtual float Range(float min, float max) = 0;  // closed range [min, max]
  virtual void Seed(unsigned seed) = 0;
};

// The engine log: plain lines, no levels.
class Log {
 public:
  virtual ~Log() = default;
  virtual void Line(const std::string& line) = 0;
};

}  // namespace hw
