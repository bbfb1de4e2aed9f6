/*
 * Finds the directory for the player's files and makes it ready for use. Prepare feeds the
 * environment to Choose, which only computes a path, then creates the directory and checks that it
 * can be written to.
 */
#include "platform/services/DataDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hw {

std::string DataDirectory::Choose(const std::string& overrideDir, const char* xdgDataHome,
                                  const char* home) {
  if (!overrideDir.empty()) return overrideDir;
  // A relative XDG_DATA_HOME is passed over and HOME decides instead.
  if (xdgDataHome && xdgDataHome[0] == '/') return Join(xdgDataHome, "haulwright");
  if (home && home[0] != '\0') return Join(Join(home, ".local/share"), "haulwright");
  return {};
}

std::string DataDirectory::Prepare(const std::string& overrideDir, std::string* error) {
  std::string ignored;
  // Lets the code below write through `error` even when the caller passed null.
  if (!error) error = &ignored;
  std::string dir = Choose(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (dir.empty()) {
    *error =
        "no data directory: HOME is not set; set HOME or XDG_DATA_HOME, or pass --data-dir DIR";
    return {};
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    *error = "cannot create the data directory " + dir + ": " +
             (ec ? ec.message() : std::string("a file of that name is in the way")) +
             "; pass --data-dir DIR to use another one";
    return {};
  }
  // Creating files in a directory takes both write and search permission, so both are asked for.
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    *error =
        "the data directory " + dir + " is not writable; pass --data-dir DIR to use another one";
    return {};
  }
  error->clear();
  return dir;
}

// Avoids a doubled slash: "/data/" and "/data" both give "/data/haulwright".
std::string DataDirectory::Join(const std::string& dir, const char* name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace hw
