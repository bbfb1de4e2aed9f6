#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/PlaybackGraph.h"
#include "platform/animation/Timeline.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentProbe.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"

namespace hw {

// Plays its timeline while its state is active, the way a game's state behaviour does; with
// `keepOnExit` it forgets to end the graph when the state is left.
class TimelineState : public StateMachineBehaviour {
  HW_ASSET(TimelineState)
 public:
  void Reflect(Fields& f) override {
    f("timeline", timeline);
    f("keepOnExit", keepOnExit);
  }
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
    graph = PlaybackGraph::Create();
    output = graph.CreateAnimationOutput("animation", animator);
    output.SetSource(timeline, animator.gameObject());
    graph.Play();
    last = this;
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&) override {
    if (!keepOnExit) graph.Destroy();
  }
  Timeline* timeline = nullptr;
  bool keepOnExit = false;
  PlaybackGraph graph;
  AnimationOutput output;
  static inline TimelineState* last = nullptr;
};
HW_DEFINE_ASSET(TimelineState)

namespace {

using test::Probe;

const char* kAssets = R"({
  "Rise": { "type": "AnimationClip", "length": 1, "events": [ { "time": 0.5, "function": "Hit" } ],
    "tracks": [ { "path": "", "position": [ { "time": 0, "value": [0, 0, 0] },
                                            { "time": 1, "value": [0, 10, 0] } ] } ] },
  "Pop": { "type": "AnimationClip", "length": 0.5,
    "tracks": [ { "path": "", "scale": [ { "time": 0, "value": [0, 0, 0] },
                                         { "time": 0.5, "value": [2, 2, 2] } ] } ] },
  "Reveal": { "type": "Timeline", "tracks": [
      { "path": "Roof", "clip": "asset:Rise" },
      { "path": "Flag", "clip": "asset:Pop", "start": 0.5, "speed": 2 } ] },
  "Play": { "type": "TimelineState", "timeline": "asset:Reveal" },
  "Forgetful": { "type": "TimelineState", "timeline": "asset:Reveal", "keepOnExit": true },
  "Site": { "type": "AnimatorController",
    "parameters": [ { "name": "Show", "type": "Bool" } ],
    "states": [
      { "name": "Idle", "transitions": [ { "to": "Show", "conditions": [ { "parameter": "Show" } ] } ] },
      { "name": "Show", "length": 5, "behaviours": [ "asset:Play" ],
        "transitions": [ { "to": "Idle", "conditions": [ { "parameter": "Show", "mode": "IfNot" } ] } ] },
      { "name": "Lazy", "length": 5, "behaviours": [ "asset:Forgetful" ] } ] }
})";

class TimelinePlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterProbeTypes(types);
    types.AddAsset<TimelineState>();
    TimelineState::last = nullptr;
    auto log = std::make_unique<MemoryLog>();
    logLines = &log->lines;
    game.SetLog(std::move(log));
    loader = std::make_unique<ContentLoader>(game, types, HW_FIXTURES_DIR "/content/none");
    std::vector<std::string> errors;
    ASSERT_TRUE(loader->LoadAssetTexts({{"timeline.json", kAssets}}, errors)) << errors[0];
    Scene& scene = game.NewScene("test");
    site = &scene.CreateObject("Site");
    roof = &scene.CreateObject("Roof", &site->transform());
    flag = &scene.CreateObject("Flag", &site->transform());
    hits = roof->AddComponent<Probe>();
    animator = site->AddComponent<Animator>();
    animator->SetController(game.Assets().Find<AnimatorController>("Site"));
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) game.Frame(dt);
  }
  float RoofY() const { return roof->transform().LocalPosition().y; }

  Game game;
  TypeRegistry types;
  std::unique_ptr<ContentLoader> loader;
  std::vector<std::string>* logLines = nullptr;
  GameObject* site = nullptr;
  GameObject* roof = nullptr;
  GameObject* flag = nullptr;
  Probe* hits = nullptr;
  Animator* animator = nullptr;
};

TEST_F(TimelinePlayback, DrivesItsObjectsOnlyWhileItsStateIsActive) {
  animator->SetBool("Show", true);
  Frames(3);  // 0.3 s
  ASSERT_EQ(animator->CurrentState(), "Show");
  EXPECT_NEAR(RoofY(), 3.0f, 1e-4f);
  EXPECT_EQ(flag->transform().LocalScale(), glm::vec3(1.0f));  // its clip starts at 0.5 s
  Frames(3);  // 0.6 s: the flag's clip runs at twice its speed
  EXPECT_NEAR(flag->transform().LocalScale().x, 0.8f, 1e-4f);
  EXPECT_EQ(hits->hits, 1);  // the roof clip's event at 0.5 s, on the roof
  AnimationOutput output = TimelineState::last->output;
  EXPECT_TRUE(output.IsValid());
  EXPECT_EQ(output.Name(), "animation");
  EXPECT_EQ(output.Target(), animator);
  EXPECT_NEAR(output.Time(), 0.6f, 1e-4f);

  animator->SetBool("Show", false);
  Frames(1);
  ASSERT_EQ(animator->CurrentState(), "Idle");
  EXPECT_FALSE(TimelineState::last->graph.IsValid());
  EXPECT_FALSE(output.IsValid());
  roof->transform().SetLocalPosition({0, -1, 0});
  Frames(10);
  EXPECT_EQ(RoofY(), -1.0f);  // nothing runs after the state
  EXPECT_EQ(hits->hits, 1);

  animator->SetBool("Show", true);  // a new entry builds a new graph, from the start
  Frames(1);
  EXPECT_NEAR(RoofY(), 1.0f, 1e-4f);
  Frames(20);  // past the end: the last pose holds
  EXPECT_NEAR(RoofY(), 10.0f, 1e-4f);
  EXPECT_TRUE(TimelineState::last->output.IsDone());
  EXPECT_EQ(hits->hits, 2);
}

TEST_F(TimelinePlayback, ASecondEntryReplacesTheFirstEvenWhenTheFirstIsNotEnded) {
  animator->Play("Lazy");  // its behaviour leaves its graph alive at exit
  Frames(4);
  EXPECT_NEAR(RoofY(), 4.0f, 1e-4f);
  TimelineState* first = TimelineState::last;
  animator->Play("Lazy");  // entered again: a second graph
  Frames(1);
  EXPECT_NEAR(RoofY(), 1.0f, 1e-4f);  // not 5: only the new entry plays
  Frames(2);
  EXPECT_NEAR(RoofY(), 3.0f, 1e-4f);
  EXPECT_EQ(first, TimelineState::last);  // the same behaviour copy, a new graph

  animator->Play("Idle");  // left without ending the graph: the Animator drops it
  EXPECT_TRUE(first->graph.IsValid());
  roof->transform().SetLocalPosition({0, -1, 0});
  Frames(5);
  EXPECT_EQ(RoofY(), -1.0f);
}

TEST_F(TimelinePlayback, NothingRunsAfterItsAnimatorIsDestroyed) {
  // A graph kept outside any state, and one a state keeps: both stop with the Animator.
  PlaybackGraph outside = PlaybackGraph::Create();
  animator->SetBool("Show", true);
  Frames(2);
  AnimationOutput inState = TimelineState::last->output;
  ASSERT_TRUE(inState.IsValid());
  site->DestroyComponent(animator);
  Frames(1);  // destroyed at the end of this frame
  EXPECT_FALSE(inState.IsValid());
  EXPECT_EQ(inState.Target(), nullptr);
  const float y = RoofY();
  Frames(10);
  EXPECT_EQ(RoofY(), y);

  Animator* other = site->AddComponent<Animator>();
  AnimationOutput out = outside.CreateAnimationOutput("animation", *other);
  out.SetSource(game.Assets().Find<Timeline>("Reveal"), *site);
  outside.Play();
  Frames(2);
  EXPECT_NEAR(RoofY(), 2.0f, 1e-4f);  // plays with no controller at all
  site->DestroyComponent(other);
  Frames(1);
  EXPECT_FALSE(out.IsValid());
  outside.Play();  // harmless
  Frames(5);
  EXPECT_NEAR(RoofY(), 3.0f, 1e-4f);
  EXPECT_TRUE(outside.IsValid());  // the graph lives on with its owner; it drives nothing
}

TEST(Timeline, MistakesAreRefusedAtLoad) {
  TypeRegistry types;
  test::RegisterProbeTypes(types);
  Game game;
  ContentLoader l(game, types, HW_FIXTURES_DIR "/content/none");
  std::vector<std::string> errors;
  EXPECT_FALSE(l.LoadAssetTexts({{"bad.json", R"({
      "C": { "type": "AnimationClip", "length": 1 },
      "T": { "type": "Timeline", "tracks": [ { "path": "A" },
                                             { "clip": "asset:C", "start": -1, "speed": 0 } ] } })"}},
                                errors));
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  for (const char* part :
       {"bad.json: T: Timeline.tracks[0].clip: names no clip",
        "tracks[1].start: must not be negative", "tracks[1].speed: must be above 0"})
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

}  // namespace
}  // namespace hw
