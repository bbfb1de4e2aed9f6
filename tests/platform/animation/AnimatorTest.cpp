/*
 * Drives animators and one-clip players frame by frame in a headless game and checks states,
 * parameters, triggers, clip events and state machine behaviours. The fixture loads one shared
 * controller from JSON, and some tests build small two-state controllers in code instead. A
 * typical test binds a controller, sets parameters, runs frames and then reads the state, since
 * transitions on parameters are taken during a frame and not by the setter. Two recorders show the
 * side effects: a probe component on the animated object receives clip events, and a behaviour
 * asset logs state hooks in static lists shared by its copies.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentProbe.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"

namespace hw {

// Records its hooks, with the copy that ran them.
class CountingBehaviour : public StateMachineBehaviour {
  HW_ASSET(CountingBehaviour)
 public:
  // The tag comes from content and must reach the copies made for animators, because the log
  // entries they write contain it.
  void Reflect(Fields& f) override { f("tag", tag); }
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { Note("enter", s); }
  // Updates are counted per copy and not logged, so the last log entry remains an enter or exit
  // however many frames run.
  void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++updates; }
  void OnStateExit(Animator&, const AnimatorStateInfo& s) override { Note("exit", s); }
  // Both lists grow together: the entry at an index in the log was written by the copy at the same
  // index in the instances.
  void Note(const char* what, const AnimatorStateInfo& s) {
    log.push_back(std::string(what) + ":" + tag + ":" + s.name);
    instances.push_back(this);
  }
  std::string tag;
  int updates = 0;
  // Static, so that copies made by different animators write to one list. It therefore outlives a
  // test and has to be cleared in the fixture's setup.
  static inline std::vector<std::string> log;
  static inline std::vector<const CountingBehaviour*> instances;
};
HW_DEFINE_ASSET(CountingBehaviour)

namespace {

using test::Probe;

// "Shown" plays a 2 s clip at the rate of "Pace" and leaves for "Done" at its end, while "Busy"
// has no clip and takes its 0.5 s from its own length. "Done" and "High" have no transitions of
// their own, so only the any-state transition or a direct call can move an animator out of "Done".
// The default "Level" of 2 keeps that transition, which needs more than 5, from firing.
const char* kAssets = R"({
  "Short": { "type": "AnimationClip", "length": 0.5 },
  "Toast": { "type": "AnimationClip", "length": 2, "events": [
      { "time": 0, "function": "Say", "argument": "start" },
      { "time": 1, "function": "Add", "argument": "5" },
      { "time": 2, "function": "Say", "argument": "end" } ] },
  "Beat": { "type": "AnimationClip", "length": 1, "loop": true, "events": [
      { "time": 0.5, "function": "Hit" } ] },
  "Watch": { "type": "CountingBehaviour", "tag": "w" },
  "Panel": { "type": "AnimatorController",
    "parameters": [ { "name": "Show", "type": "Bool" }, { "name": "Go", "type": "Trigger" },
                    { "name": "Level", "type": "Int", "defaultInt": 2 },
                    { "name": "Pace", "type": "Float", "defaultFloat": 1 } ],
    "states": [
      { "name": "Hidden", "clip": "asset:Short", "behaviours": ["asset:Watch"],
        "transitions": [ { "to": "Shown", "conditions": [ { "parameter": "Show" } ] },
                         { "to": "Busy", "conditions": [ { "parameter": "Go" } ] } ] },
      { "name": "Shown", "clip": "asset:Toast", "speedParameter": "Pace",
        "transitions": [ { "to": "Hidden", "conditions": [ { "parameter": "Show", "mode": "IfNot" } ] },
                         { "to": "Done", "hasExitTime": true, "exitTime": 1 } ] },
      { "name": "Busy", "length": 0.5,
        "transitions": [ { "to": "Hidden", "hasExitTime": true, "exitTime": 1 } ] },
      { "name": "Done", "length": 0 },
      { "name": "High" } ],
    "anyState": [ { "to": "High", "conditions": [ { "parameter": "Level", "mode": "Greater", "threshold": 5 } ] } ] }
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterProbeTypes(types);
    // The type must be known before the loader meets the "Watch" asset in the text below.
    types.AddAsset<CountingBehaviour>();
    CountingBehaviour::log.clear();
    // These are raw pointers to copies from an earlier test, so they must not be carried into the
    // next one.
    CountingBehaviour::instances.clear();
    auto log = std::make_unique<MemoryLog>();
    // The address is taken before the log is moved into the game. Moving the unique_ptr leaves the
    // log object where it is, so the pointer stays good while the game keeps that log.
    logLines = &log->lines;
    game.SetLog(std::move(log));
    loader = std::make_unique<ContentLoader>(game, types, HW_FIXTURES_DIR "/content/none");
    std::vector<std::string> errors;
    ASSERT_TRUE(loader->LoadAssetTexts({{"anim.json", kAssets}}, errors)) << errors[0];
    game.NewScene("test");
  }
  // The default state is entered as soon as the controller is set on this active object, before
  // any frame runs. Each call points the probe member at the newest object, so a test with two
  // animators can reach only the second one's probe through it.
  Animator& MakeAnimator(const std::string& name = "Panel") {
    GameObject& o = game.ActiveScene()->CreateObject(name);
    probe = o.AddComponent<Probe>();
    Animator* a = o.AddComponent<Animator>();
    a->SetController(game.Assets().Find<AnimatorController>("Panel"));
    return *a;
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) game.Frame(dt);
  }

  Game game;
  TypeRegistry types;
  // Declared after the game and the type registry it is built with, so it is destroyed before
  // them.
  std::unique_ptr<ContentLoader> loader;
  std::vector<std::string>* logLines = nullptr;
  Probe* probe = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackWithControllerDefaults) {
  Animator& a = MakeAnimator();
  EXPECT_EQ(a.CurrentState(), "Hidden");
  EXPECT_EQ(a.GetInteger("Level"), 2);
  EXPECT_FLOAT_EQ(a.GetFloat("Pace"), 1.0f);
  EXPECT_FALSE(a.GetBool("Show"));
  a.SetBool("Show", true);
  a.SetInteger("Level", 4);
  a.SetFloat("Pace", 0.5f);
  a.SetBool("Undeclared", true);  // kept, though no transition reads it
  EXPECT_TRUE(a.GetBool("Show"));
  EXPECT_EQ(a.GetInteger("Level"), 4);
  EXPECT_FLOAT_EQ(a.GetFloat("Pace"), 0.5f);
  EXPECT_TRUE(a.GetBool("Undeclared"));
  EXPECT_FALSE(a.HasParameter("Never"));
}

TEST_F(AnimatorTest, BoolConditionsMoveBetweenStatesBothWays) {
  Animator& a = MakeAnimator();
  Frames(2);
  EXPECT_EQ(a.CurrentState(), "Hidden");
  a.SetBool("Show", true);
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "Shown");
  a.SetBool("Show", false);
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "Hidden");
  // The count includes the first entry into the default state: Hidden, Shown, Hidden.
  EXPECT_EQ(a.StatesEntered(), 3);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  Animator& a = MakeAnimator();
  a.SetTrigger("Go");
  EXPECT_TRUE(a.GetTrigger("Go"));
  Frames(1, 0.25f);
  EXPECT_EQ(a.CurrentState(), "Busy");
  EXPECT_FALSE(a.GetTrigger("Go"));
  EXPECT_EQ(a.TriggerCount("Go"), 1);
  // A state's time starts in the frame it is entered. Busy lasts 0.5 s, then leaves by its
  // exit time in the next frame; the consumed trigger does not take it back.
  Frames(1, 0.25f);
  EXPECT_EQ(a.CurrentState(), "Busy");
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 1.0f);
  Frames(1, 0.25f);
  EXPECT_EQ(a.CurrentState(), "Hidden");
  Frames(3);
  EXPECT_EQ(a.CurrentState(), "Hidden");
  a.SetTrigger("Go");
  a.ResetTrigger("Go");
  // Set and reset between two frames, the trigger is gone before a transition can test it. The
  // count below still rises to 2, because it counts how often the trigger was set and not how
  // often it was taken.
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "Hidden");
  EXPECT_EQ(a.TriggerCount("Go"), 2);
}

TEST_F(AnimatorTest, AnyStateTransitionWinsFromEveryState) {
  Animator& a = MakeAnimator();
  a.SetBool("Show", true);
  Frames(1);
  ASSERT_EQ(a.CurrentState(), "Shown");
  // 6 is above the threshold of 5. "Shown" has no transition to "High", so the move can come only
  // from the any-state list.
  a.SetInteger("Level", 6);
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "High");
  Frames(3);  // not re-entered while it holds
  // Hidden, Shown and High make three. "Level" is still 6 during the extra frames, so re-entry
  // would raise the count.
  EXPECT_EQ(a.StatesEntered(), 3);
}

TEST_F(AnimatorTest, ClipEventsCallHandlersOnTheirObjectWithTheirArgumentOnce) {
  Animator& a = MakeAnimator();
  a.SetBool("Show", true);
  // Steps of 0.25 s add up exactly in binary floating point, so state time lands on 1 and 2
  // precisely, where the events are keyed.
  Frames(1, 0.25f);  // enters Shown and advances it: the event at 0 fires
  ASSERT_EQ(a.CurrentState(), "Shown");
  EXPECT_EQ(probe->said, std::vector<std::string>{"start"});
  Frames(2, 0.25f);  // 0.75 s in
  EXPECT_EQ(probe->hits, 0);
  Frames(1, 0.25f);  // exactly 1 s: the event at 1 fires
  // The handler receives the event's argument "5" and adds it, so one call gives 5 hits and a
  // repeated call would give 10.
  EXPECT_EQ(probe->hits, 5);
  Frames(4, 0.25f);  // reaches the end: the end event, once
  EXPECT_EQ(probe->said, (std::vector<std::string>{"start", "end"}));
  Frames(1, 0.25f);
  EXPECT_EQ(a.CurrentState(), "Done");
  // "Show" is still set, but "Done" has no way out, so further frames must not replay the clip's
  // events.
  Frames(5, 0.25f);
  EXPECT_EQ(probe->said.size(), 2u);
  EXPECT_EQ(probe->hits, 5);
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleStateTime) {
  Animator& a = MakeAnimator();
  a.SetBool("Show", true);
  a.SetFloat("Pace", 2.0f);
  a.SetSpeed(0.5f);
  // State time advances by the frame time multiplied by both speeds: 3 * 0.25 * 2 * 0.5 = 0.75,
  // counting the frame that enters the state.
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(a.StateTime(), 0.75f);
  a.SetFloat("Pace", 4.0f);
  // The new pace applies from this frame on and does not rescale time already passed: 0.75 + 0.25
  // * 4 * 0.5 = 1.25, which is 0.625 of the 2 s clip.
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(a.StateTime(), 1.25f);
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.625f);
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsStateAndDoesNotAdvance) {
  Animator& a = MakeAnimator();
  a.SetBool("Show", true);
  Frames(2);
  float t = a.StateTime();
  a.SetEnabled(false);
  // The value is stored while the animator is disabled, but no transition tests it until the first
  // frame after it is enabled again.
  a.SetBool("Show", false);
  Frames(5);
  EXPECT_EQ(a.CurrentState(), "Shown");
  EXPECT_FLOAT_EQ(a.StateTime(), t);
  a.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(a.CurrentState(), "Hidden");
}

TEST_F(AnimatorTest, BehavioursRunOnTheirOwnCopyPerAnimator) {
  Animator& a = MakeAnimator("One");
  Animator& b = MakeAnimator("Two");
  // Both entries are logged before a frame has run, and their text is the same, so the instance
  // list is needed to tell the animators apart.
  EXPECT_EQ(CountingBehaviour::log, (std::vector<std::string>{"enter:w:Hidden", "enter:w:Hidden"}));
  ASSERT_EQ(CountingBehaviour::instances.size(), 2u);
  EXPECT_NE(CountingBehaviour::instances[0], CountingBehaviour::instances[1]);
  // The loaded asset itself must not run the hooks, or state kept in it would be shared by all
  // animators that use it.
  EXPECT_NE(CountingBehaviour::instances[0], game.Assets().Find("Watch"));
  Frames(3);
  EXPECT_EQ(CountingBehaviour::instances[0]->updates, 3);
  a.SetBool("Show", true);
  Frames(1);
  EXPECT_EQ(CountingBehaviour::log.back(), "exit:w:Hidden");
  EXPECT_EQ(CountingBehaviour::instances.back(), CountingBehaviour::instances[0]);
  // Play changes state at once, without a frame, so the exit hook has already run when the next
  // line reads the log. The last instance is now the second animator's copy, which proves that the
  // entry is a new one.
  b.Play("Busy");
  EXPECT_EQ(CountingBehaviour::log.back(), "exit:w:Hidden");
  EXPECT_EQ(CountingBehaviour::instances.back(), CountingBehaviour::instances[1]);
  EXPECT_EQ(b.CurrentState(), "Busy");
  b.Play("Nowhere");  // logged; stays
  EXPECT_EQ(b.CurrentState(), "Busy");
  EXPECT_FALSE(logLines->empty());
}

TEST_F(AnimatorTest, ParametersSetBeforeWakingAreKept) {
  GameObject& o = game.ActiveScene()->CreateObject("Later");
  o.SetActive(false);
  Animator* a = o.AddComponent<Animator>();
  a->SetController(game.Assets().Find<AnimatorController>("Panel"));
  // Set while the object is inactive, before the animator has woken. 9 is also above the any-state
  // threshold of 5, so the first frame must move to "High".
  a->SetInteger("Level", 9);
  o.SetActive(true);  // wakes: the controller's default 2 does not overwrite 9
  EXPECT_EQ(a->GetInteger("Level"), 9);
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "High");
}

// A controller made in code: "A" goes to "B" when `condition` holds; "B" stays.
AnimatorController* TwoStates(Game& game, const std::string& name,
                              std::vector<AnimatorParameter> parameters,
                              AnimatorCondition condition) {
  auto c = std::make_unique<AnimatorController>();
  c->SetName(name);
  c->parameters = std::move(parameters);
  AnimatorState a;
  a.name = "A";
  a.length = 1.0f;
  // The only transition in the controller, tested in each frame spent in "A". No default state is
  // named, so an animator starts in "A", the first in the list.
  a.transitions.push_back({"B", {condition}});
  AnimatorState b;
  b.name = "B";
  b.length = 1.0f;
  c->states = {a, b};
  // The asset store takes ownership. The plain pointer is returned so that a test can go on
  // editing the controller before binding it.
  return static_cast<AnimatorController*>(&game.Assets().Add(std::move(c)));
}

TEST_F(AnimatorTest, ConditionsTestTheirParameterAsTheirModeSays) {
  struct Case {
    const char* type;
    const char* mode;
    float value;
    float threshold;
    bool taken;
  };
  const Case cases[] = {
      {"Bool", "If", 1, 0, true},       {"Bool", "If", 0, 0, false},
      {"Bool", "IfNot", 0, 0, true},    {"Bool", "IfNot", 1, 0, false},
      {"Float", "Greater", 2, 1, true}, {"Float", "Greater", 1, 1, false},
      {"Float", "Less", 0.5f, 1, true}, {"Float", "Less", 1, 1, false},
      {"Int", "Equals", 3, 3, true},    {"Int", "Equals", 2, 3, false},
      {"Int", "NotEqual", 2, 3, true},  {"Int", "NotEqual", 3, 3, false},
      {"Float", "Above", 2, 1, false},  // a mode it does not know never holds
  };
  int n = 0;
  for (const Case& k : cases) {
    // Animators from earlier cases stay in the scene and keep running, so each case gets its own
    // controller and object name.
    const std::string name = "Case" + std::to_string(n++);
    AnimatorController* c = TwoStates(game, name, {{"P", k.type}}, {"P", k.mode, k.threshold});
    GameObject& o = game.ActiveScene()->CreateObject(name);
    Animator* a = o.AddComponent<Animator>();
    a->SetController(c);
    // SetFloat serves the Bool and Int cases too: 1 reads as true, 0 as false, and 3 equals an Int
    // threshold of 3.
    a->SetFloat("P", k.value);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), k.taken ? "B" : "A") << k.type << " " << k.mode << " " << k.value;
  }
}

TEST_F(AnimatorTest, UndeclaredNamesInTheControllerFollowWhatCodeSets) {
  AnimatorController* c = TwoStates(game, "Loose", {}, {"Later", "If"});
  // This edit has to come before SetController, because an animator uses the controller as it was
  // when it was bound.
  c->states[0].speedParameter = "Pace";
  GameObject& o = game.ActiveScene()->CreateObject("Loose");
  Animator* a = o.AddComponent<Animator>();
  a->SetController(c);
  Frames(2);
  EXPECT_EQ(a->CurrentState(), "A");
  EXPECT_FLOAT_EQ(a->StateTime(), 0.0f);   // an unset speed parameter reads 0
  EXPECT_FALSE(a->HasParameter("Later"));  // named by the controller, set by no one
  EXPECT_FALSE(a->HasParameter("Pace"));
  a->SetFloat("Pace", 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(a->StateTime(), 0.1f);
  // The controller does not declare "Later", so its use as a trigger follows from this call. The
  // transition clears the trigger, yet the name still counts as a known parameter afterwards.
  a->SetTrigger("Later");
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "B");
  EXPECT_FALSE(a->GetTrigger("Later"));  // consumed as a trigger
  EXPECT_TRUE(a->HasParameter("Later"));
}

TEST_F(AnimatorTest, AnotherControllerKeepsTheValuesAndUsesItsOwnNames) {
  AnimatorController* first = TwoStates(game, "First", {{"Show", "Bool"}}, {"Show", "If"});
  // Declared in another order, with a default for what the first never had.
  AnimatorController* second =
      TwoStates(game, "Second", {{"Level", "Int", false, 3}, {"Show", "Bool", false}},
                {"Level", "Greater", 2});
  second->states[0].name = "Low";
  second->states[1].name = "High";
  // The transition names its target by text, so it has to be changed along with the renamed state.
  second->states[0].transitions[0].to = "High";
  // Both conditions must hold: "Level" from this controller's default, 3 > 2, and "Show" from the
  // value set under the first one. Since "Show" is listed second here and first there, values have
  // to be matched by name and not by position.
  second->states[0].transitions[0].conditions.push_back({"Show", "If"});
  second->defaultState = "Low";
  GameObject& o = game.ActiveScene()->CreateObject("Swapped");
  Animator* a = o.AddComponent<Animator>();
  a->SetController(first);
  a->SetBool("Show", true);
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "B");
  a->SetController(second);
  EXPECT_EQ(a->CurrentState(), "Low");
  EXPECT_TRUE(a->GetBool("Show"));  // kept, not the second controller's default
  EXPECT_EQ(a->GetInteger("Level"), 3);
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "High");
  a->SetController(first);  // back: its names resolve again
  // "Show" is still true from before, so without this the next frame would take "A" straight to
  // "B".
  a->SetBool("Show", false);
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "A");
  a->SetBool("Show", true);
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "B");
}

TEST_F(AnimatorTest, ControllerEditedInCodeIsResolvedAgainForTheNextAnimator) {
  AnimatorController* c = TwoStates(game, "Edited", {{"Go", "Trigger"}}, {"Go", "If"});
  Animator* first = game.ActiveScene()->CreateObject("First").AddComponent<Animator>();
  first->SetController(c);
  // Now "A" also leaves for a new state "C" on a new parameter, checked first.
  c->parameters.push_back({"Level", "Int", false, 7});
  AnimatorState state;
  state.name = "C";
  c->states.push_back(state);
  // Placed at the front because transitions are tried in order. With "Level" at 7, above 5, this
  // one wins over the "Go" transition when both hold.
  c->states[0].transitions.insert(c->states[0].transitions.begin(),
                                  {"C", {{"Level", "Greater", 5}}});
  Animator* second = game.ActiveScene()->CreateObject("Second").AddComponent<Animator>();
  second->SetController(c);
  first->SetTrigger("Go");
  second->SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(first->CurrentState(), "B");  // as the controller was when it was bound
  EXPECT_EQ(second->CurrentState(), "C");
  EXPECT_TRUE(second->GetTrigger("Go"));  // not consumed by the transition it did not take
}

TEST_F(AnimatorTest, ControllerMistakesAreRefusedAtLoad) {
  // A second game keeps the faulty assets out of the fixture's store, while the registered types
  // are shared.
  Game other;
  ContentLoader l(other, types, HW_FIXTURES_DIR "/content/none");
  std::vector<std::string> errors;
  // One load must report all of these mistakes together. "B" is declared first as Bool and then
  // with an unknown type, and the message about "Greater" shows that conditions are checked
  // against the Bool declaration.
  EXPECT_FALSE(l.LoadAssetTexts({{"bad.json", R"({"C": {"type": "AnimatorController",
        "parameters": [ { "name": "B", "type": "Bool" }, { "name": "B", "type": "Number" } ],
        "states": [ { "name": "S", "speedParameter": "B",
                      "transitions": [ { "to": "S", "conditions": [ { "parameter": "B", "mode": "Greater" } ] },
                                       { "to": "S", "conditions": [ { "parameter": "Q" } ] } ] },
                    { "name": "S" } ],
        "defaultState": "T" }})"}},
                                errors));
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  for (const char* part :
       {"bad.json: C: AnimatorController.parameters[1].type: 'Number' is not",
        "parameters[1].name: 'B' is declared twice", "states[0].speedParameter: no Float parameter",
        "states[0].transitions[0].conditions[0].mode: 'Greater' does not fit Bool parameter 'B'",
        "states[0].transitions[1].conditions[0].parameter: no parameter named 'Q'",
        "states[1].name: 'S' is used by two states", "defaultState: no state named 'T'"})
    EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

TEST_F(AnimatorTest, PlayerPlaysAtItsSpeedAndStopsAtTheEnd) {
  GameObject& o = game.ActiveScene()->CreateObject("Blade");
  probe = o.AddComponent<Probe>();
  AnimationPlayer* p = o.AddComponent<AnimationPlayer>();
  p->SetClip(game.Assets().Find<AnimationClip>("Toast"));
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FLOAT_EQ(p->ClipLength(), 2.0f);
  p->SetSpeed(2.0f);
  p->Play();
  // Two frames of 0.25 s at speed 2 bring the clip to exactly 1 s, where the event that adds 5 is
  // keyed. Two more reach the end at 2 s, and the player stops by itself.
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(p->Time(), 1.0f);
  EXPECT_EQ(probe->hits, 5);
  EXPECT_TRUE(p->IsPlaying());
  Frames(2, 0.25f);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(probe->said, (std::vector<std::string>{"start", "end"}));
  p->Play();  // again from the start
  // One short frame is enough, since the event at time 0 fires again on a replay and makes the
  // third entry.
  Frames(1);
  EXPECT_EQ(probe->said.size(), 3u);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOncePerPass) {
  GameObject& o = game.ActiveScene()->CreateObject("Drum");
  probe = o.AddComponent<Probe>();
  AnimationPlayer* p = o.AddComponent<AnimationPlayer>();
  p->SetClip(game.Assets().Find<AnimationClip>("Beat"));
  p->Play();
  Frames(14, 0.25f);  // 3.5 s: events at 0.5, 1.5, 2.5, 3.5
  EXPECT_EQ(probe->hits, 4);
  // 3.5 s of a 1 s clip is three completed passes, with the fourth pass stopped right on its event
  // at 0.5.
  EXPECT_EQ(p->Loops(), 3);
  EXPECT_TRUE(p->IsPlaying());
  p->Stop();
  // A full second would cover another pass, so the unchanged hit count shows that a stopped player
  // fires nothing.
  Frames(10);
  EXPECT_EQ(probe->hits, 4);
}

}  // namespace
}  // namespace hw
