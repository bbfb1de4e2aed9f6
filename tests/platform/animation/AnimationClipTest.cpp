#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentProbe.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"
#include "platform/ui/RectTransform.h"

namespace hw {
namespace {

using test::Probe;

// An arrow that bounces while "TopDown" holds, a building that grows in and shows its model,
// and a toast that slides in, waits, slides out and reports its end.
const char* kAssets = R"({
  "Rest": { "type": "AnimationClip", "length": 0, "tracks": [
      { "path": "Head", "position": [ { "time": 0, "value": [0, 0, 0] } ] } ] },
  "Bounce": { "type": "AnimationClip", "length": 0.4, "loop": true, "tracks": [
      { "path": "Head", "position": [ { "time": 0, "value": [0, 0, 0] },
          { "time": 0.2, "value": [0, 1, 0] }, { "time": 0.4, "value": [0, 0, 0] } ] } ] },
  "Arrow": { "type": "AnimatorController",
    "parameters": [ { "name": "TopDown", "type": "Bool" } ],
    "states": [
      { "name": "Idle", "clip": "asset:Rest",
        "transitions": [ { "to": "TopDown", "conditions": [ { "parameter": "TopDown" } ] } ] },
      { "name": "TopDown", "clip": "asset:Bounce",
        "transitions": [ { "to": "Idle", "conditions": [ { "parameter": "TopDown", "mode": "IfNot" } ] } ] } ] },

  "Raised": { "type": "AnimationClip", "length": 0.1, "tracks": [
      { "path": "Head", "position": [ { "time": 0, "value": [0, 2, 0] } ],
        "rotation": [ { "time": 0, "value": [0, 90, 0] } ],
        "scale": [ { "time": 0, "value": [2, 2, 2] } ] } ] },
  "Raise": { "type": "AnimatorController", "states": [ { "name": "Up", "clip": "asset:Raised" } ] },

  "Grow": { "type": "AnimationClip", "length": 0.5, "tracks": [
      { "path": "", "smooth": true, "scale": [ { "time": 0, "value": [0, 0, 0] },
                                               { "time": 0.5, "value": [1, 1, 1] } ],
        "rotation": [ { "time": 0, "value": [0, -90, 0] }, { "time": 0.5, "value": [0, 0, 0] } ] },
      { "path": "Model", "active": [ { "time": 0, "active": true } ] },
      { "path": "Scaffold", "active": [ { "time": 0.25, "active": false } ] } ] },
  "Building": { "type": "AnimatorController",
    "parameters": [ { "name": "Active", "type": "Bool" } ],
    "states": [
      { "name": "Hidden", "transitions": [ { "to": "Reveal", "conditions": [ { "parameter": "Active" } ] } ] },
      { "name": "Reveal", "clip": "asset:Grow" } ] },

  "Swell": { "type": "AnimationClip", "length": 1, "tracks": [
      { "path": "", "smooth": true, "scale": [
          { "time": 0, "value": [1, 1, 1], "outTangent": [3.1416, 3.1416, 0] },
          { "time": 0.5, "value": [2, 2, 1] },
          { "time": 1, "value": [1, 1, 1], "inTangent": [-3.1416, -3.1416, 0] } ] },
      { "path": "Hinge", "smooth": true, "rotation": [
          { "time": 0, "value": [0, 0, 0] },
          { "time": 1, "value": [90, 0, 0], "inTangent": [180, 0, 0] } ] } ] },

  "Slide": { "type": "AnimationClip", "length": 1,
    "events": [ { "time": 1, "function": "Hit" } ],
    "tracks": [ { "path": "", "position": [ { "time": 0, "value": [0, 100, 0] },
        { "time": 0.2, "value": [0, -122, 0] }, { "time": 0.8, "value": [0, -122, 0] },
        { "time": 1, "value": [0, 100, 0] } ] } ] },
  "Toast": { "type": "AnimatorController",
    "parameters": [ { "name": "Show", "type": "Bool" } ],
    "states": [
      { "name": "Hidden", "transitions": [ { "to": "Showing", "conditions": [ { "parameter": "Show" } ] } ] },
      { "name": "Showing", "clip": "asset:Slide",
        "transitions": [ { "to": "Gap", "hasExitTime": true, "exitTime": 1 } ] },
      { "name": "Gap", "transitions": [
          { "to": "Showing", "conditions": [ { "parameter": "Show" } ] },
          { "to": "Hidden", "conditions": [ { "parameter": "Show", "mode": "IfNot" } ] } ] } ] }
})";

class StateMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterProbeTypes(types);
    auto log = std::make_unique<MemoryLog>();
    logLines = &log->lines;
    game.SetLog(std::move(log));
    loader = std::make_unique<ContentLoader>(game, types, HW_FIXTURES_DIR "/content/none");
    std::vector<std::string> errors;
    ASSERT_TRUE(loader->LoadAssetTexts({{"motion.json", kAssets}}, errors)) << errors[0];
    scene = &game.NewScene("test");
  }
  GameObject& Child(GameObject& parent, const char* name) {
    return scene->CreateObject(name, &parent.transform());
  }
  Animator& Animate(GameObject& o, const char* controller) {
    Animator* a = o.AddComponent<Animator>();
    a->SetController(game.Assets().Find<AnimatorController>(controller));
    return *a;
  }
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) game.Frame(dt);
  }

  Game game;
  TypeRegistry types;
  std::unique_ptr<ContentLoader> loader;
  std::vector<std::string>* logLines = nullptr;
  Scene* scene = nullptr;
};

TEST_F(StateMotion, TheArrowBouncesWhileTopDownHoldsAndItsRootStaysWhereCodePutsIt) {
  GameObject& arrow = scene->CreateObject("Arrow");
  GameObject& head = Child(arrow, "Head");
  Animator& a = Animate(arrow, "Arrow");
  arrow.transform().SetPosition({12, 3, 40});  // ArrowOnTarget's placement
  a.SetBool("TopDown", true);
  Frames(2);  // 0.1 s into the bounce (the state is entered and advanced in the first frame)
  EXPECT_EQ(a.CurrentState(), "TopDown");
  EXPECT_NEAR(head.transform().LocalPosition().y, 0.5f, 1e-4f);
  Frames(2);
  EXPECT_NEAR(head.transform().LocalPosition().y, 1.0f, 1e-4f);
  Frames(5);  // 0.45 s: round again
  EXPECT_NEAR(head.transform().LocalPosition().y, 0.25f, 1e-4f);
  EXPECT_EQ(arrow.transform().Position(), glm::vec3(12, 3, 40));
  a.SetBool("TopDown", false);
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "Idle");
  EXPECT_EQ(head.transform().LocalPosition(), glm::vec3(0.0f));

  // a one-clip player places what its clip keys the same way
  GameObject& blade = scene->CreateObject("Blade");
  GameObject& bladeHead = Child(blade, "Head");
  AnimationPlayer* player = blade.AddComponent<AnimationPlayer>();
  player->SetClip(game.Assets().Find<AnimationClip>("Bounce"));
  player->Play();
  Frames(4);
  EXPECT_NEAR(bladeHead.transform().LocalPosition().y, 1.0f, 1e-4f);
}

TEST_F(StateMotion, ARevealGrowsTheBuildingShowsItsModelAndHidesTheScaffoldOnTime) {
  GameObject& building = scene->CreateObject("Carpentry");
  GameObject& model = Child(building, "Model");
  GameObject& scaffold = Child(building, "Scaffold");
  model.SetActive(false);
  Animator& a = Animate(building, "Building");
  Frames(3);
  EXPECT_FALSE(model.ActiveSelf());  // the hidden state keys nothing
  EXPECT_EQ(building.transform().LocalScale(), glm::vec3(1.0f));
  a.SetBool("Active", true);
  Frames(1);  // 0.05 s in
  EXPECT_TRUE(model.ActiveInHierarchy());
  EXPECT_TRUE(scaffold.ActiveSelf());
  const float s = building.transform().LocalScale().x;
  EXPECT_GT(s, 0.0f);
  EXPECT_LT(s, 0.05f);  // eased: slower than a straight line at the start
  Frames(4);            // 0.25 s: the scaffold goes
  EXPECT_FALSE(scaffold.ActiveSelf());
  EXPECT_NEAR(building.transform().LocalScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(building.transform().Forward().x, -std::sqrt(0.5f), 1e-4f);  // half way round
  Frames(10);  // past the end: the last pose holds
  EXPECT_EQ(building.transform().LocalScale(), glm::vec3(1.0f));
  EXPECT_NEAR(building.transform().Forward().z, 1.0f, 1e-5f);
  EXPECT_TRUE(model.ActiveSelf());
  const uint32_t version = building.transform().Version();
  Frames(5);
  EXPECT_EQ(building.transform().Version(), version);  // a held pose moves nothing
}

TEST_F(StateMotion, EachToastSlidesOnScreenAndReportsItsEndWhenItsClipEnds) {
  GameObject& toast = scene->CreateObject("Toast");
  auto* rt = toast.AddComponent<RectTransform>();
  rt->SetAnchoredPosition({0, 100});
  Probe* ends = toast.AddComponent<Probe>();
  Animator& a = Animate(toast, "Toast");
  a.SetBool("Show", true);
  Frames(2);  // 0.1 s: half way in
  EXPECT_NEAR(rt->AnchoredPosition().y, -11.0f, 1e-3f);
  EXPECT_FLOAT_EQ(toast.transform().LocalPosition().y, 0.0f);  // placed by its rectangle
  Frames(4);                                                   // 0.3 s: on screen
  EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, -122.0f);
  // The end reaches its handler in the frame the clip reaches its end, once per toast.
  std::vector<int> endFrames;
  for (int frame = 7; frame <= 60 && endFrames.size() < 2; ++frame) {
    Frames(1);
    if (ends->hits > static_cast<int>(endFrames.size())) endFrames.push_back(frame);
  }
  EXPECT_EQ(endFrames, (std::vector<int>{20, 41}));  // 1 s in; then a gap frame and 1 s more
  EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, 100.0f);
  a.SetBool("Show", false);
  Frames(40);
  EXPECT_EQ(ends->hits, 2);
  EXPECT_EQ(a.CurrentState(), "Hidden");
}

// A smooth track runs on the Hermite spline through its keys' tangents: a swell that leaves
// and comes back steeply follows a sine bump, a hinge that starts flat and ends steep closes
// like a falling lid, and the last key holds at the end.
TEST_F(StateMotion, SmoothTracksFollowTheirKeysTangents) {
  GameObject& box = scene->CreateObject("Box");
  GameObject& hinge = Child(box, "Hinge");
  AnimationPlayer* player = box.AddComponent<AnimationPlayer>();
  player->SetClip(game.Assets().Find<AnimationClip>("Swell"));
  player->Play();
  struct Sample {
    int frames;  // of 0.05 s, from the last sample
    float scale, tilt;
  };
  // scale: 1.5 + 0.25 * 0.5 * out (s = 0.5 of the first half); the hinge: 90 * s^2 with an end
  // slope of 180 is exactly 90 s^2 (the Hermite of a parabola is the parabola)
  for (const Sample& at :
       {Sample{5, 1.5f + 0.0625f * 3.1416f, 90 * 0.0625f}, Sample{5, 2.0f, 90 * 0.25f},
        Sample{5, 1.5f + 0.0625f * 3.1416f, 90 * 0.5625f}, Sample{5, 1.0f, 90.0f},
        Sample{5, 1.0f, 90.0f}}) {
    Frames(at.frames);
    const glm::vec3 scale = box.transform().LocalScale();
    EXPECT_NEAR(scale.x, at.scale, 1e-4f);
    EXPECT_NEAR(scale.x, 1.0f + std::sin(3.14159f * std::min(player->Time(), 1.0f)), 0.02f)
        << "close to the sine it stands for";
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(hinge.transform().LocalRotation())), at.tilt, 1e-2f);
  }
}

TEST_F(StateMotion, AHeldPoseStillWinsOverCodeAndReachesAnObjectFoundLater) {
  GameObject& arrow = scene->CreateObject("Raiser");  // no "Head" below it yet
  Animate(arrow, "Raise");
  Frames(4);  // past the clip's end: its pose holds
  GameObject& head = Child(arrow, "Head");
  const glm::quat turned = glm::quat(glm::radians(glm::vec3(0, 90, 0)));
  for (int round = 0; round < 2; ++round) {
    Frames(1);
    EXPECT_EQ(head.transform().LocalPosition(), glm::vec3(0, 2, 0)) << round;
    EXPECT_EQ(head.transform().LocalScale(), glm::vec3(2, 2, 2)) << round;
    EXPECT_NEAR(std::abs(glm::dot(head.transform().LocalRotation(), turned)), 1.0f, 1e-6f);
    head.transform().SetLocalPosition({9, 9, 9});  // code moves what the clip keys
    head.transform().SetLocalScale({1, 1, 1});
    head.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

TEST_F(StateMotion, TrackMistakesAreRefusedAtLoadAndAMissingObjectIsLoggedOnce) {
  Game other;
  ContentLoader l(other, types, HW_FIXTURES_DIR "/content/none");
  std::vector<std::string> errors;
  EXPECT_FALSE(l.LoadAssetTexts({{"bad.json", R"({"C": {"type": "AnimationClip", "length": 1,
        "tracks": [ { "path": "A", "scale": [ { "time": 0.5, "value": [1, 1, 1] },
                                              { "time": 0.2, "value": [2, 2, 2] } ],
                      "active": [ { "time": 3 } ] },
                    { "path": "B" },
                    { "path": "C", "position": [ { "time": 0, "outTangent": [0, 1, 0] } ] } ] }})"}},
                                errors));
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  for (const char* part :
       {"bad.json: C: AnimationClip.tracks[0].scale[1].time: keys must be in time order",
        "tracks[0].active[0].time: must lie within the clip",
        "tracks[1]: a track needs position, rotation, scale or active keys",
        "tracks[2].position[0]: tangents shape a smooth track only"})
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;

  GameObject& arrow = scene->CreateObject("Arrow");  // no "Head" below it
  Animator& a = Animate(arrow, "Arrow");
  a.SetBool("TopDown", true);
  Frames(5);
  int missing = 0;
  for (const std::string& line : *logLines)
    if (line.find("no object 'Head' below Arrow") != std::string::npos) ++missing;
  EXPECT_EQ(missing, 1);  // the bounce looks for it every frame; it is reported once
  GameObject& head = Child(arrow, "Head");  // found once it is there
  Frames(4);
  EXPECT_GT(head.transform().LocalPosition().y, 0.0f);
}

}  // namespace
}  // namespace hw
