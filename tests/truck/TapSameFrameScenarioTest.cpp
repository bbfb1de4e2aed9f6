// tests/scenarios/tap_same_frame.jsonl through the haulwright executable and the shipped
// content: a tap whose press and lift arrive in one frame shows no pad and steers nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Spawn.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kScript = std::string(HW_FIXTURES_DIR) + "/../scenarios/tap_same_frame.jsonl";

class TapSameFrameScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "hw_tap_same_frame_" + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // `haulwright run --scene clearing` for `frames` frames with the script; answers the dump.
  Json Run(int frames) {
    const std::string dump = dir + "/out" + std::to_string(frames) + ".json";
    std::vector<std::string> args = {
        HW_EXE,     "run",        "--scene",
        "clearing", "--frames",   std::to_string(frames),
        "--input",  kScript,      "--dump",
        dump,       "--data-dir", dir + "/data" + std::to_string(frames)};
    const std::string errPath = dir + "/err.txt";
    const int code = test::Spawn(args, errPath);
    std::ifstream err(errPath), out(dump);
    std::stringstream e;
    e << err.rdbuf();
    EXPECT_EQ(code, 0) << e.str();
    return Json::parse(out, nullptr, false);
  }
  static const Json& Object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
      if (o.value("path", "") == path) return o;
    static const Json none = Json::object();
    ADD_FAILURE() << "no object " << path;
    return none;
  }
  static Json Anchored(const Json& dump, const std::string& path) {
    return Object(dump, path)["components"]["RectTransform"]["anchoredPosition"];
  }

  std::string dir;
};

TEST_F(TapSameFrameScenario, ATapInOneFrameShowsNoPadAndTheNextTouchBringsItUnderTheFinger) {
  const Json before = Run(30);  // up to the frame before the tap
  const Json tapped = Run(31);  // the tap's frame drawn
  ASSERT_TRUE(before.is_object() && tapped.is_object());
  EXPECT_EQ(Anchored(tapped, "Controls/JoyPad"), Json::array({0, 0})) << "home, below the screen";
  EXPECT_EQ(Anchored(tapped, "Controls/JoyPad/Handle"), Json::array({0, 0}));
  EXPECT_EQ(Object(tapped, "Truck")["position"], Object(before, "Truck")["position"])
      << "a tap steers nothing";

  // Held from frame 40: the ring's centre (home at 360, -320 on this screen) under the finger.
  const Json held = Run(43);
  const Json ring = Anchored(held, "Controls/JoyPad");
  EXPECT_NEAR(360.0 + ring[0].get<double>(), 200.0, 1.0);
  EXPECT_NEAR(-320.0 + ring[1].get<double>(), 300.0, 1.0);
}

}  // namespace
}  // namespace hw
