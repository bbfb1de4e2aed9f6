/*
 * Reads a whole file through a POSIX descriptor into a string, in chunks of up to 64 KiB. The cap
 * is tested against a regular file's reported size first and again while reading; a failure leaves
 * the output empty.
 */
#include "platform/services/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hw {

namespace {
std::string Limit(size_t maxBytes) {
  // Only whole MiB counts are shortened: 3145728 gives 3 MiB, 1500000 stays in bytes.
  if (maxBytes >= (size_t{1} << 20) && maxBytes % (size_t{1} << 20) == 0)
    return std::to_string(maxBytes >> 20) + " MiB";
  return std::to_string(maxBytes) + " bytes";
}
}  // namespace

bool TextFile::Read(const std::string& path, std::string& out, std::string& error,
                    size_t maxBytes) {
  out.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = "is a directory, not a file";
    ok = false;
  } else if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = "is larger than the " + Limit(maxBytes) + " limit";
    ok = false;
  }
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the call before any data arrived, so it is repeated.
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ok = false;
    } else if (out.size() + static_cast<size_t>(n) > maxBytes) {
      // Tested before appending, so out never exceeds maxBytes; a file of exactly maxBytes passes.
      error = "is larger than the " + Limit(maxBytes) + " limit";
      ok = false;
    } else {
      out.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace hw
