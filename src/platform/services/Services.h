#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hw {

// The device-facing services the Game owns. Each has a headless implementation that tests
// inspect and a real one; game code reaches them through the class-level operations the game
// rules name, never directly as globals.

// Persistent key-value preference store: integer and string values under string keys.
//
// The values in memory are the truth for the session: every Set and Delete changes them at
// once, so a value reads back as written for the rest of the run whatever the disk does. The
// store is their copy on disk: it takes the writes there off the frame path (see
// SqlitePrefStore), never makes the caller wait for the disk, and commits the writes of one
// frame together (all or none), at EndFrame.
//
// A write answers false when the store could not take it to the disk (yet): the value is kept
// in memory all the same, the store retries and reports it (once per spell of failures, on the
// log it was given), and a caller may say so too. A stored value of the other kind than the
// one asked for (GetInt of a text, say: a hand-edited file) answers the default; a store with a
// file (SQLite, the page's storage) names it once, leaves it in the file and never writes over
// it in that session: writes to that key are kept in memory and answer false.
class PrefStore {
 public:
  using LogFunction = std::function<void(const std::string& line)>;

  virtual ~PrefStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // The key holds an integer (false for a text and an absent key); asks without expecting a
  // kind, so it holds nothing back (tools, dumps).
  virtual bool HoldsInt(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual std::string GetString(const std::string& key,
                                const std::string& defaultValue = "") const = 0;
  // False when the value could not be taken to the disk (it still reads back as written).
  virtual bool SetInt(const std::string& key, int value) = 0;
  virtual bool SetString(const std::string& key, const std::string& value) = 0;
  virtual bool DeleteKey(const std::string& key) = 0;
  // Every key, sorted, for tools and dumps.
  virtual std::vector<std::string> Keys() const = 0;
  // A safe point for housekeeping (scene loads): the SQLite store checkpoints its journal soon
  // after.
  virtual void Checkpoint() {}
  // Called once at the end of every frame: the frame's writes are handed to the disk as one
  // batch, and writes that failed before are retried when due.
  virtual void EndFrame() {}
  // Where the store's failure and recovery lines go when it was made without a log of its own
  // (Game::SetPrefs points it at the game's log).
  virtual void SetDefaultLog(LogFunction log) { (void)log; }
};

// Plays sound clips, named assets: one-shots that overlap, at a pitch (1: as recorded, 2: an
// octave up, played faster) and a volume (0 to 1); and looping voices, one per voice name
// ("engine", "music"), that SetLoop starts or retunes and StopLoop ends. A muted output plays
// nothing and forgets its loops (a caller that wants one back sets it again after unmuting);
// Stop ends every one-shot and every loop.
//
// SetClock tells the game time (seconds) at which the sounds asked for next happen; the frame
// loop's sound player sets it once a frame. An output that renders to a file keeps to it, so a
// recording lines up with the game's frames; one that plays to a listener may ignore it.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  void Play(const std::string& clip) { Play(clip, 1.0f, 1.0f); }
  virtual void Play(const std::string& clip, float pitch, float volume) = 0;
  virtual void SetLoop(const std::string& voice, const std::string& clip, float pitch,
                       float volume) = 0;
  virtual void StopLoop(const std::string& voice) = 0;
  virtual void Stop() = 0;  // ends every one-shot and every loop
  virtual void SetMuted(bool muted) = 0;
  virtual bool Muted() const = 0;
  virtual void SetClock(double seconds) { (void)seconds; }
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
