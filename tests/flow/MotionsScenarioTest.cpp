// tests/scenarios/cut_screenshot.jsonl through the haulwright executable and the shipped content,
// as a tester runs it, looking at what moves on screen: with a truck of one trailer of one
// column the first logs fill it and the "full" toast slides down, stays and slides back up; with
// the truck of a new game the cut tree's copy tips over to the ground.
#include <glm/glm.hpp>

#include "support/ScenarioRun.h"

namespace hw {
namespace {

class MotionsScenario : public test::ScenarioRun {
 protected:
  // clearing with the script for `frames` frames in a fresh store (holding `truckSpecs` for
  // level 1 when given); answers the dump.
  Json Run(int frames, const std::string& truckSpecs = "") {
    const std::string data = "data" + std::to_string(frames);
    if (!truckSpecs.empty()) {
      EXPECT_EQ(Exe({"prefs", "set", "L1_TruckSpecs", truckSpecs, "--data-dir", dir + "/" + data}),
                0)
          << err;
    }
    return RunScene("clearing", frames, "cut_screenshot.jsonl", data);
  }
};

TEST_F(MotionsScenario, TheFullTruckToastSlidesDownStaysAndSlidesBackUp) {
  const std::string small = R"({"trailersCount": 1, "trailersCapacity": 1})";
  struct Case {
    int frame;
    bool shown;
    float lowest, highest;  // the panel's offset above its place, canvas units
  };
  // The truck is full in frame 112; the toast shows from frame 113 for 1.8 s.
  for (const Case& c : {Case{110, false, 0, 0}, Case{118, true, 20, 80}, Case{160, true, 0, 0},
                        Case{216, true, 20, 80}, Case{240, false, 0, 0}}) {
    SCOPED_TRACE(c.frame);
    const Json dump = Run(c.frame, small);
    ASSERT_TRUE(dump.is_object());
    const Json* panel = Find(dump, "HUD/Toast/Panel");
    const Json* text = Find(dump, "HUD/Toast/Panel/Text");
    ASSERT_TRUE(panel && text);
    EXPECT_EQ((*panel)["active"].get<bool>(), c.shown);
    const Json& at = (*panel)["components"]["RectTransform"]["anchoredPosition"];
    EXPECT_EQ(at[0].get<float>(), 0.0f);
    EXPECT_GE(at[1].get<float>(), c.lowest);
    EXPECT_LE(at[1].get<float>(), c.highest);
    if (c.shown) {
      EXPECT_EQ((*text)["components"]["UiText"]["text"], "Truck is full!");
    }
  }
}

TEST_F(MotionsScenario, TheCutTreesCopyTipsOverToTheGround) {
  const std::string crown = "Jungle/Tree (1)/Skin/TreeFall/Falling/CrownTop";
  const std::string fall = "Jungle/Tree (1)/Skin/TreeFall";
  float lastHeight = 10.0f, lastReach = -1.0f;
  for (const int frame : {405, 430, 450, 465}) {
    SCOPED_TRACE(frame);
    const Json dump = Run(frame);
    ASSERT_TRUE(dump.is_object());
    const Json* top = Find(dump, crown);
    const Json* root = Find(dump, fall);
    ASSERT_TRUE(top && root) << "the copy falls from frame 400 on";
    const glm::vec3 p((*top)["position"][0].get<float>(), (*top)["position"][1].get<float>(),
                      (*top)["position"][2].get<float>());
    const glm::vec3 base((*root)["position"][0].get<float>(), 0.0f,
                         (*root)["position"][2].get<float>());
    const float reach = glm::length(glm::vec3(p.x, 0, p.z) - base);
    EXPECT_LT(p.y, lastHeight) << "the crown comes down";
    EXPECT_GT(reach, lastReach) << "and away from the stump";
    lastHeight = p.y;
    lastReach = reach;
  }
  EXPECT_LT(lastHeight, 1.0f) << "down on the ground after 1.1 s";
}

}  // namespace
}  // namespace hw
