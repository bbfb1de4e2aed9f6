#pragma once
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

  // preparing
  // Chooses from the process environment and creates the directory (and its parents) when
  // missing. Returns the directory, or empty with `error` naming the path and the cause.
  static std::string Prepare(const std::string& overrideDir, std::string* error);

  // files in it
  static std::string PrefsFile(const std::string& dir) { return Join(dir, "prefs.sqlite"); }
  static std::string AnalyticsFile(const std::string& dir) { return Join(dir, "analytics.jsonl"); }

 private:
  static std::string Join(const std::string& dir, const char* name);
};

}  // namespace hw
