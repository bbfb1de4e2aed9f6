// tests/scenarios/tap_same_frame.jsonl through the haulwright executable and the shipped
// content: a tap whose press and lift arrive in one frame shows no pad and steers nothing.
#include "support/ScenarioRun.h"

namespace hw {
namespace {

class TapSameFrameScenario : public test::ScenarioRun {
 protected:
  // clearing for `frames` frames with the script, each run in a store of its own
  Json Run(int frames) {
    return RunScene("clearing", frames, "tap_same_frame.jsonl", "data" + std::to_string(frames));
  }
  static Json Anchored(const Json& dump, const std::string& path) {
    return Object(dump, path)["components"]["RectTransform"]["anchoredPosition"];
  }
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
