#pragma once
#include <memory>
#include <string>

namespace hw {

// Where the game keeps the player's files: the preference store and the analytics log.
//
//   --data-dir DIR          DIR, as given (relative to the working directory)
//   $XDG_DATA_HOME set      $XDG_DATA_HOME/haulwright   (only when absolute, as XDG requires)
//   otherwise               $HOME/.local/share/haulwright
//
// Paths are only ever handed to the file system calls, never to a shell.
class DataDirectory {
 public:
  // locating
  // The directory for the given override and environment values (either may be null/empty);
  // empty when none can be derived (no override, no usable XDG_DATA_HOME, no HOME).
  static std::string Choose(const std::string& overrideDir, const char* xdgDataHome,
                            const char* home);
  // Chooses from the process environment without touching the disk. Empty with `error` when
  // no directory can be derived.
  static std::string Locate(const std::string& overrideDir, std::string* error);

  // preparing
  // Chooses from the process environment and creates the directory (and its parents) when
  // missing. Returns the directory, or empty with `error` naming the path and the cause. A
  // directory that exists but cannot be written is an error, unless `writable` is given: then
  // it is returned with *writable false (the game reads it and saves nothing).
  static std::string Prepare(const std::string& overrideDir, std::string* error,
                             bool* writable = nullptr);

  // files in it
  static std::string PrefsFile(const std::string& dir) { return Join(dir, "prefs.sqlite"); }
  static std::string AnalyticsFile(const std::string& dir) { return Join(dir, "analytics.jsonl"); }
  static std::string LockFile(const std::string& dir) { return Join(dir, "haulwright.lock"); }

 private:
  static std::string Join(const std::string& dir, const char* name);
};

// One writer per data folder: a session that writes the player's files holds the folder's lock
// for as long as it runs. The lock is an exclusive advisory lock (flock) on DIR/haulwright.lock,
// which names the holder's process; the system drops it when the holder ends, however it ends,
// so a killed game never leaves the folder locked. The file itself stays.
class DataFolderLock {
 public:
  enum class Outcome {
    Held,        // this process holds the folder
    Busy,        // another process holds it; `holder` says which when it can be read
    Unavailable  // the lock file cannot be made or opened (a read-only folder, a full disk)
  };
  struct Attempt {
    Outcome outcome = Outcome::Unavailable;
    std::unique_ptr<DataFolderLock> lock;  // with Held
    std::string holder;                    // with Busy: "process 1234", or empty
    std::string error;                     // with Unavailable: the system's reason
  };

  // Never waits.
  static Attempt Take(const std::string& dir);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  const std::string& Path() const { return path_; }

 private:
  DataFolderLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;
};

}  // namespace hw
