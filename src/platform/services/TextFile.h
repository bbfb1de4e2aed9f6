#pragma once
#include <cstddef>
#include <string>

namespace hw {

// Whole-file reads for the tools and the session's start (input scripts, scene texts); never on
// the frame path. A directory is refused, and reading stops as soon as the file proves larger
// than the cap, so a device such as /dev/zero never fills memory. Pipes and devices are read
// to their end like files.
class TextFile {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t{64} << 20;

  // The file's bytes in `out`; false with `error` saying why ("is a directory", "is larger
  // than the 64 MiB limit", the system's reason), without the path.
  static bool Read(const std::string& path, std::string& out, std::string& error,
                   size_t maxBytes = kDefaultMaxBytes);
};

}  // namespace hw
