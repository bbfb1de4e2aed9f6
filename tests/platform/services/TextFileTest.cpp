/*
 * Reads files of chosen sizes, a directory, a missing path and two devices through TextFile::Read,
 * and checks the result, the size read and the reason given for a refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/TextFile.h"
#include "support/TempDir.h"

namespace hw {
namespace {

TEST(TextFile, ReadsFilesUpToTheCapAndRefusesDirectoriesAndEndlessDevices) {
  test::TempDir dir("hw-textfile");
  // Creates a file of the given size and returns its path. The temporary stream closes with its
  // statement, so the bytes are on disk before Read sees them.
  const auto write = [&](const char* name, size_t size) {
    std::ofstream(dir.File(name), std::ios::binary) << std::string(size, 'x');
    return dir.File(name);
  };
  std::filesystem::create_directory(dir.File("folder"));
  struct Case {
    std::string path;
    size_t cap;
    bool ok;
    size_t size;        // of what was read
    const char* error;  // a part of the reason
  };
  // The cap is inclusive: 100 bytes pass and 101 do not. /dev/zero never ends, so Read has to give
  // up once it has passed the cap.
  const Case cases[] = {
      {write("small", 10), 100, true, 10, ""},
      {write("empty", 0), 100, true, 0, ""},
      {write("exact", 100), 100, true, 100, ""},
      {write("over", 101), 100, false, 0, "is larger than the 100 bytes limit"},
      {write("big", 300000), size_t{1} << 20, true, 300000, ""},
      {dir.File("folder"), 100, false, 0, "is a directory"},
      {dir.File("missing"), 100, false, 0, "No such file or directory"},
      {"/dev/zero", size_t{1} << 20, false, 0, "is larger than the 1 MiB limit"},
      {"/dev/null", 100, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The old text must be gone after a refusal too, where the expected size is 0.
    std::string out = "stale", error;
    EXPECT_EQ(TextFile::Read(c.path, out, error, c.cap), c.ok) << error;
    EXPECT_EQ(out.size(), c.size);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace hw
