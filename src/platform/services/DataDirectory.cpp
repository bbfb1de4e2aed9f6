/*
 * Turns an override and two environment variables into one directory path, creates that directory
 * on request, and takes an exclusive lock on a file inside it. Prepare builds on Locate, which
 * feeds the environment to Choose, so the order of preference is decided in one place. Failures
 * come back as an empty path with a message, or as an Attempt whose outcome tells a busy folder
 * from an unusable lock file.
 */
#include "platform/services/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hw {

std::string DataDirectory::Choose(const std::string& overrideDir, const char* xdgDataHome,
                                  const char* home) {
  if (!overrideDir.empty()) return overrideDir;
  // A relative value is passed over, not refused: with XDG_DATA_HOME set to data and HOME to
  // /home/u the result is /home/u/.local/share/haulwright.
  if (xdgDataHome && xdgDataHome[0] == '/') return Join(xdgDataHome, "haulwright");
  if (home && home[0] != '\0') return Join(Join(home, ".local/share"), "haulwright");
  return {};
}

std::string DataDirectory::Locate(const std::string& overrideDir, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::string dir = Choose(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (dir.empty())
    *error =
        "no data directory: HOME is not set; set HOME or XDG_DATA_HOME, or pass --data-dir DIR";
  else
    error->clear();
  return dir;
}

std::string DataDirectory::Prepare(const std::string& overrideDir, std::string* error,
                                   bool* writable) {
  std::string ignored;
  if (!error) error = &ignored;
  std::string dir = Locate(overrideDir, error);
  if (dir.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    *error = "cannot create the data directory " + dir + ": " +
             (ec ? ec.message() : std::string("a file of that name is in the way")) +
             "; pass --data-dir DIR to use another one";
    return {};
  }
  // Creating a file in a directory takes both write and search permission on it.
  const bool canWrite = access(dir.c_str(), W_OK | X_OK) == 0;
  if (writable) *writable = canWrite;
  if (!canWrite && !writable) {
    *error =
        "the data directory " + dir + " is not writable; pass --data-dir DIR to use another one";
    return {};
  }
  error->clear();
  return dir;
}

std::string DataDirectory::Join(const std::string& dir, const char* name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

DataFolderLock::Attempt DataFolderLock::Take(const std::string& dir) {
  Attempt attempt;
  const std::string path = DataDirectory::LockFile(dir);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write access
  if (fd < 0) {
    attempt.error = std::strerror(errno);
    return attempt;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Copied at once, because pread and close below may overwrite errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
      attempt.outcome = Outcome::Busy;
      char text[64] = {};
      const ssize_t n = pread(fd, text, sizeof text - 1, 0);
      // The buffer is zero-filled and the read stops one byte short, so strtol always meets a
      // terminator. A file holding 4321 gives "process 4321"; an empty one leaves holder empty.
      if (n > 0) {
        const long pid = std::strtol(text, nullptr, 10);
        if (pid > 0) attempt.holder = "process " + std::to_string(pid);
      }
    } else {
      attempt.error = std::strerror(error);
    }
    close(fd);
    return attempt;
  }
  // The holder's process, for the message another session gives; a file that cannot be
  // written still locks.
  const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
  // Written only once the lock is held, so an attempt that loses never changes the holder's
  // number.
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
  }
  attempt.outcome = Outcome::Held;
  // The lock object takes over the descriptor, and its destructor closes it. The constructor is
  // private, which rules out make_unique.
  attempt.lock.reset(new DataFolderLock(path, fd));
  return attempt;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);  // closing drops the lock
}

}  // namespace hw
