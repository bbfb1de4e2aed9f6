#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontend/Screenshot.h"
#include "frontend/Window.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// A screenshot that cannot be written whole is a failure with the reason, never a cut file
// behind a success; and a device given as the path (/dev/full) is left as it is.
TEST(Screenshot, AWriteThatFailsIsReportedAndLeavesNoCutFile) {
  frontend::Window window;
  frontend::Window::Options o;
  o.width = 64;
  o.height = 64;
  o.offscreen = true;
  o.vsync = false;
  std::string error;
  ASSERT_TRUE(window.Open(o, &error)) << error;
  const glm::ivec2 size = window.FramebufferSize();
  const fs::path dir = fs::temp_directory_path() / ("hw_shot_" + std::to_string(getpid()));
  fs::create_directories(dir);

  const std::string good = (dir / "good.png").string();
  ASSERT_TRUE(frontend::WriteScreenshot(good, size.x, size.y, &error)) << error;
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.substr(1, 3), "PNG");

  EXPECT_FALSE(frontend::WriteScreenshot("/dev/full", size.x, size.y, &error));
  EXPECT_NE(error.find("cannot write the screenshot /dev/full: No space left on device"),
            std::string::npos)
      << error;
  struct stat st;
  EXPECT_TRUE(stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) << "the device was removed";

  EXPECT_FALSE(
      frontend::WriteScreenshot((dir / "missing/shot.png").string(), size.x, size.y, &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

  // A disk that fills up under the write: the file size limit stands in for it.
  const std::string cut = (dir / "cut.png").string();
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = frontend::WriteScreenshot(cut, size.x, size.y, &error);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write the screenshot " + cut), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(cut)) << "a cut picture was left behind";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hw
