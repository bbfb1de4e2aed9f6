/*
 * Exercises the content loader from JSON text to live objects, and the writer on the way back. The
 * fixture loads the probe assets before each of its tests; a test then builds a scene, by name
 * from the probe folder or from text given inline, and looks at the Probe components in it, at the
 * errors vector or at the lines of the game's log. A refused build shows itself as a null scene
 * together with messages, and the tests search those for fragments. Tests outside the fixture make
 * their own Game, type registry and loader, because they need a folder, an object limit or an
 * asset store of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ContentLoader.h"
#include "platform/content/ContentProbe.h"
#include "platform/content/ContentWriter.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"
#include "support/TempDir.h"

namespace hw {
namespace {

using test::Probe;

// Ends each message with a newline, so a fragment searched for in the result cannot match across
// two messages. An empty list gives an empty string, which is why the result can be streamed into
// an assertion without a check.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// GoogleTest constructs the fixture anew for each test, so a template built, an override applied
// or a line logged by one test is not there for the next.
class ContentLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the assets are loaded: names in the files are looked up among the registered
    // types, and the function of a clip's event is checked against the handlers of component
    // classes.
    test::RegisterProbeTypes(types);
    auto log = std::make_unique<MemoryLog>();
    // The address is taken before the log is handed over. Moving a unique_ptr does not move the
    // object it owns, so the pointer still leads to the same lines afterwards; it is valid only
    // while the log lives.
    logLines = &log->lines;
    game.SetLog(std::move(log));
    loader = std::make_unique<ContentLoader>(game, types, HW_FIXTURES_DIR "/content/probe");
    std::vector<std::string> errors;
    // A fatal failure here keeps GoogleTest from running the test body, so the tests may assume
    // that the assets are loaded.
    ASSERT_TRUE(loader->LoadAssets(errors)) << Joined(errors);
  }
  // The text counts as a file called "inline.json". That name is what the messages carry, and the
  // tables of bad scenes look for it.
  std::unique_ptr<Scene> Build(const std::string& text, std::vector<std::string>& errors) {
    return loader->BuildSceneText(text, "inline.json", "", errors);
  }
  // Gives null when no object is at the path. Several tests use the result without a check, so a
  // path they pass has to exist in the content they built. An object with more than one Probe
  // needs GetComponents to reach the others.
  Probe* ProbeAt(Scene& s, const std::string& path) {
    GameObject* o = s.Find(path);
    return o ? o->GetComponent<Probe>() : nullptr;
  }

  // The loader is constructed with the game and the registry, so both are declared before it:
  // members are destroyed in reverse order, and the loader goes while the other two still exist.
  Game game;
  TypeRegistry types;
  std::unique_ptr<ContentLoader> loader;
  // Borrowed from the log that was given to the game; not to be deleted here.
  std::vector<std::string>* logLines = nullptr;
};

TEST_F(ContentLoaderTest, LoadsEveryKindOfFieldAndKeepsDefaults) {
  std::vector<std::string> errors;
  auto scene = loader->BuildScene("yard", errors);
  ASSERT_TRUE(scene) << Joined(errors);
  Probe* p = ProbeAt(*scene, "Manager");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 10);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "boss");
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(p->tint, glm::vec4(1, 0.5f, 0.25f, 1));  // alpha left out
  // Checks the rotation by its effect, since a quaternion and its negative are the same turn. The
  // dot product of two unit vectors is 1 only when they coincide, so +Z must end up on +X.
  EXPECT_NEAR(glm::dot(p->turn * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
  ASSERT_EQ(p->points.size(), 2u);
  EXPECT_EQ(p->points[1], glm::vec3(1));
  EXPECT_EQ(p->entry.amount, 4);
  ASSERT_EQ(p->entries.size(), 2u);
  EXPECT_EQ(p->entries[0].kind, "Wood");  // absent in the file: the code's default
  EXPECT_EQ(p->entries[1].kind, "Stone");
  GameObject& manager = *scene->Find("Manager");
  EXPECT_EQ(manager.Tag(), "GameController");
  EXPECT_EQ(manager.Layer(), 3);
  // The second component of a type, and one the file leaves alone entirely.
  std::vector<Probe*> probes;
  manager.GetComponents(probes);
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[1]->label, "second");
  EXPECT_EQ(probes[1]->count, 1);
}

TEST_F(ContentLoaderTest, ResolvesObjectComponentAssetAndTemplateReferences) {
  std::vector<std::string> errors;
  auto scene = loader->BuildScene("yard", errors);
  ASSERT_TRUE(scene) << Joined(errors);
  Probe* p = ProbeAt(*scene, "Manager");
  GameObject* crate = scene->Find("Yard/Crate (1)");
  ASSERT_TRUE(crate);
  // The field's type decides what a path gives: `target` receives the Probe on the lid, while
  // `other` below receives the object itself.
  EXPECT_EQ(p->target, ProbeAt(*scene, "Yard/Crate (1)/Lid"));
  EXPECT_EQ(p->other, crate);
  EXPECT_EQ(p->clip, game.Assets().Find("Fade"));
  std::vector<std::string> none;
  // Asking for the template again has to give the very object the field points to, so this also
  // shows that a template is built once and then kept.
  EXPECT_EQ(p->prefab, loader->Template("Crate", none));
  // Templates live in a scene of their own, so the prefab is not an object of the scene that
  // refers to it.
  EXPECT_EQ(&p->prefab->GetScene(), &loader->Templates());
  // A null entry keeps its place in the list: there are three elements, and the one after the null
  // is still at index 2.
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0], scene->Find("Yard"));
  EXPECT_EQ(p->targets[1], nullptr);
  EXPECT_EQ(p->targets[2], &*scene->Find("Manager"));
}

TEST_F(ContentLoaderTest, TemplateCopiesPointIntoThemselvesAndTakeOverrides) {
  std::vector<std::string> errors;
  auto scene = loader->BuildScene("yard", errors);
  ASSERT_TRUE(scene) << Joined(errors);
  GameObject* crate = scene->Find("Yard/Crate (1)");
  Probe* root = crate->GetComponent<Probe>();
  Probe* lid = ProbeAt(*scene, "Yard/Crate (1)/Lid");
  ASSERT_TRUE(root && lid);
  EXPECT_EQ(root->label, "first crate");  // overridden
  EXPECT_EQ(root->count, 3);              // from the template
  EXPECT_EQ(root->target, lid);           // internal references go to the copy
  EXPECT_EQ(root->other, scene->Find("Yard/Crate (1)/Lid"));
  EXPECT_EQ(root->clip, game.Assets().Find("Blink"));  // assets are shared
  EXPECT_EQ(lid->count, 42);
  EXPECT_FALSE(scene->Find("Yard/Crate (1)/Lid")->ActiveSelf());
  EXPECT_EQ(crate->transform().LocalPosition(), glm::vec3(10, 0, 0));
  // The second copy: inactive, template placement, an appended child, its own lid.
  GameObject* second = scene->Find("Yard/Crate (2)");
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(second->transform().LocalPosition(), glm::vec3(1, 0, 0));
  EXPECT_TRUE(scene->Find("Yard/Crate (2)/Sticker"));
  // Compared with the second copy's own lid. A reference carried over as it stands would lead to
  // the template's lid, and one shared between copies to the first crate's.
  EXPECT_EQ(second->GetComponent<Probe>()->target, ProbeAt(*scene, "Yard/Crate (2)/Lid"));
  EXPECT_EQ(ProbeAt(*scene, "Yard/Crate (2)/Lid")->count, 1);  // the override was the first's
  // Templates inside templates.
  EXPECT_EQ(ProbeAt(*scene, "Yard/Pile/Top")->count, 7);
  // The same rule one level down: a crate that arrives inside another template still points to its
  // own lid, by its full path in the finished scene.
  EXPECT_EQ(ProbeAt(*scene, "Yard/Pile/Top")->target, ProbeAt(*scene, "Yard/Pile/Top/Lid"));
  EXPECT_EQ(ProbeAt(*scene, "Yard/Pile/Bottom")->count, 3);
  // The template itself is untouched by its copies' overrides.
  GameObject* original = loader->Template("Crate", errors);
  // Both values were overridden in the first copy: its label reads "first crate" and its lid is
  // inactive. An override written through to the template would show here, and would leak into the
  // copies made later.
  EXPECT_EQ(original->GetComponent<Probe>()->label, "crate");
  EXPECT_TRUE(original->transform().GetChild(0)->gameObject().ActiveSelf());
}

TEST_F(ContentLoaderTest, HandlersBindByNameWithBoundOrCallerArguments) {
  std::vector<std::string> errors;
  auto scene = loader->BuildScene("yard", errors);
  ASSERT_TRUE(scene) << Joined(errors);
  Probe* p = ProbeAt(*scene, "Manager");
  ASSERT_TRUE(p->onClick);
  EXPECT_EQ(p->onClick.component, p);
  // The handler in the file is Probe.Add(3), as the writer test below shows. The count goes from 0
  // to 3 here, to 13 with the caller's 10, and stays at 13 for "ten".
  p->onClick();
  EXPECT_EQ(p->hits, 3);  // the bound argument
  p->onClick("10");
  EXPECT_EQ(p->hits, 13);  // the caller's argument wins
  p->onClick("ten");       // does not fit: logged, not called
  EXPECT_EQ(p->hits, 13);
  EXPECT_NE(Joined(*logLines).find("'ten'"), std::string::npos);
  // A template's handler, copied, calls the copy's own lid.
  Probe* crate = ProbeAt(*scene, "Yard/Crate (1)");
  Probe* lid = ProbeAt(*scene, "Yard/Crate (1)/Lid");
  crate->onClick();
  EXPECT_EQ(lid->hits, 2);
  // The handlers of both copies come from one template, so a count other than 0 here would mean
  // that the first crate's click reached its sibling's lid.
  EXPECT_EQ(ProbeAt(*scene, "Yard/Crate (2)/Lid")->hits, 0);
}

TEST_F(ContentLoaderTest, HandlerArgumentsAndObjectNamesMayHoldColons) {
  std::vector<std::string> errors;
  // The object's name and the argument both hold colons. Cutting at the first colon would look for
  // an object "Gate", and cutting at the last would split "asset:Fade". The raw string uses the ~
  // delimiter because the text itself contains a closing parenthesis followed by a quote, which
  // would end a plain one.
  auto scene = Build(R"~({"objects":[{"name":"Gate: North","components":{"Probe":{
      "onClick":"@Gate: North:Probe.UseClip(asset:Fade)",
      "onEvents":["@Gate: North:Probe.Say(time: 10:30)"]}}}]})~",
                     errors);
  ASSERT_TRUE(scene) << Joined(errors);
  Probe* p = ProbeAt(*scene, "Gate: North");
  p->onClick();
  EXPECT_EQ(p->clip, game.Assets().Find("Fade"));
  p->onEvents[0]();
  // The argument arrives whole, with its space and both colons.
  EXPECT_EQ(p->said, (std::vector<std::string>{"time: 10:30"}));
}

TEST_F(ContentLoaderTest, AHandlerWhoseTargetIsGoneDoesNothing) {
  std::vector<std::string> errors;
  auto built = Build(R"~({"objects":[{"name":"A","components":{"Probe":{
      "onClick":"@B:Probe.Hit"}}},{"name":"B","components":{"Probe":{}}}]})~",
                     errors);
  ASSERT_TRUE(built) << Joined(errors);
  // The game takes the scene over so that a frame can be run on it. `built` is empty from here on,
  // and the test goes on through the reference.
  Scene& scene = game.SetScene(std::move(built));
  Probe* a = ProbeAt(scene, "A");
  a->onClick();
  EXPECT_EQ(ProbeAt(scene, "B")->hits, 1);
  scene.Destroy(*scene.Find("B"));
  // The frame lets the destruction of B finish; the handler is looked at only after that.
  game.Frame(0.02f);
  EXPECT_FALSE(a->onClick);
  a->onClick();  // nothing to call, nothing freed to read
  // Zero shows that the call did not fall back on the component that holds the handler.
  EXPECT_EQ(a->hits, 0);
}

TEST_F(ContentLoaderTest, ATransformFieldTakesAnObjectPath) {
  std::vector<std::string> errors;
  auto scene = Build(R"({"objects":[{"name":"A","components":{"Probe":{"mount":"@A/B"}},
                                       "children":[{"name":"B"}]}]})",
                     errors);
  ASSERT_TRUE(scene) << Joined(errors);
  Probe* p = ProbeAt(*scene, "A");
  // The path names an object, and the field receives that object's transform. Writing it back
  // below gives the object's path again, so the text form does not mention the transform.
  EXPECT_EQ(p->mount, &scene->Find("A/B")->transform());
  Json written;
  ContentWriter writer(written);
  // The same Reflect that names the fields for reading names them for the writer, so a field
  // listed there is covered both ways.
  p->Reflect(writer);
  EXPECT_EQ(written["mount"], "@A/B");
}

TEST_F(ContentLoaderTest, AssetsAreOneInstanceForEveryScene) {
  std::vector<std::string> errors;
  // Both scenes are kept alive until the comparisons are done. Otherwise the second could reuse
  // the addresses of the first, and comparing pointers would mean nothing.
  auto a = loader->BuildScene("yard", errors);
  auto b = loader->BuildScene("yard", errors);
  ASSERT_TRUE(a && b) << Joined(errors);
  EXPECT_EQ(ProbeAt(*a, "Manager")->clip, ProbeAt(*b, "Manager")->clip);
  EXPECT_NE(ProbeAt(*a, "Manager"), ProbeAt(*b, "Manager"));
  EXPECT_EQ(ProbeAt(*a, "Manager")->prefab, ProbeAt(*b, "Manager")->prefab);
}

// Each bad file is refused with its file, object path and field in the message.
TEST_F(ContentLoaderTest, RefusesBadScenesNamingFileObjectAndField) {
  // Each of `parts` has to occur somewhere in the joined messages. Their order is not checked, and
  // further messages do not fail the case.
  struct Case {
    const char* text;
    std::vector<std::string> parts;
  };
  // The values are picked so that a lenient reader would let them through: 2.5 could be cut to 2,
  // 99999999999 wraps in a 32-bit integer (whose largest value is 2147483647), and 1e300 becomes
  // infinity as a float (whose largest value is about 3.4e38). Misspelt names such as "cuont" and
  // "kin" have to be refused as well, for otherwise the field would silently keep its default.
  const Case cases[] = {
      {R"({"objects":[{"name":"A","components":{"Nope":{}}}]})",
       {"inline.json", "A", "unknown component type 'Nope'"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"cuont":1}}}]})",
       {"inline.json: A: Probe.cuont: unknown field"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"count":"3"}}}]})",
       {"A: Probe.count: expected an integer, got a string"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"count":2.5}}}]})",
       {"Probe.count: expected an integer"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"count":99999999999}}}]})",
       {"Probe.count: integer out of range"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"speed":1e300}}}]})",
       {"Probe.speed: expected a number"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"offset":[1,2]}}}]})",
       {"Probe.offset: expected [x, y, z]"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"entry":{"amount":1,"kin":"x"}}}}]})",
       {"A: Probe.entry.kin: unknown field"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"entries":[{},{"amount":"x"}]}}}]})",
       {"A: Probe.entries[1].amount: expected an integer"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"other":"@B"}}}]})",
       {"inline.json: A: Probe.other: no object at 'B'"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"target":"@B"}}},{"name":"B"}]})",
       {"A: Probe.target: 'B' has no Probe"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"other":"@B"}}},{"name":"B"},{"name":"B"}]})",
       {"A: Probe.other: 'B' names more than one object"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"clip":"asset:Nope"}}}]})",
       {"A: Probe.clip: no asset named 'Nope'"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"clip":"asset:Cycle"}}}]})",
       {"A: Probe.clip: asset 'Cycle' is a AnimatorController, not a AnimationClip"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"other":"asset:Fade"}}}]})",
       {"A: Probe.other: 'asset:Fade' is an asset"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"clip":"@A"}}}]})",
       {"A: Probe.clip: '@A' is an object; the field takes an asset"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"other":"A"}}}]})",
       {"A: Probe.other: 'A' is not a reference"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"prefab":"template:Nope"}}}]})",
       {"templates/Nope.json: no such template", "A: Probe.prefab: no template 'Nope'"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"onClick":"@A:Probe.Fly"}}}]})",
       {"A: Probe.onClick: Probe has no handler 'Fly'"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"onClick":"@A:Animator.Play"}}}]})",
       {"A: Probe.onClick: 'A' has no Animator"}},
      {R"~({"objects":[{"name":"A","components":{"Probe":{"onClick":"@A:Probe.Add(x)"}}}]})~",
       {"A: Probe.onClick: Probe.Add: 'x' is not an integer"}},
      {R"~({"objects":[{"name":"A","components":{"Probe":{"onClick":"@A:Probe.UseClip(Cycle)"}}}]})~",
       {"Probe.UseClip: asset 'Cycle' is a AnimatorController, not a AnimationClip"}},
      {R"({"objects":[{"name":"A","components":{"Probe":{"onClick":"Hit"}}}]})",
       {"A: Probe.onClick: 'Hit' is not a handler"}},
      {R"({"objects":[{"name":"A","components":{"Probe#3":{}}}]})",
       {"A: Probe#3: the object has 0 Probe"}},
      {R"({"objects":[{"name":"A","layer":32}]})", {"inline.json: A: \"layer\" must be"}},
      {R"({"objects":[{"name":"A","colour":"red"}]})", {"A: unknown key \"colour\""}},
      {R"({"objects":[{"name":"A","transform":{"position":[1,2,"3"]}}]})",
       {"A: transform.position: expected [x, y, z]"}},
      {R"({"objects":[{"name":"A","transform":{"spin":[1,2,3]}}]})",
       {"A: transform.spin: unknown field"}},
      {R"({"objects":[{"name":"A","children":[{"layer":1}]}]})",
       {"inline.json: A: an object needs a \"name\""}},
      {R"({"objects":[{"name":"A","template":"Crate","overrides":{"Top":{}}}]})",
       {"A: overrides: no object at 'Top' below 'A'"}},
      {R"({"objects":[{"name":"A","template":"Loop"}]})",
       {"Loop.json: template 'Loop' contains itself"}},
      {R"({"objects":[{"name":"A/B"}]})", {"cannot contain '/'"}},
      {R"({"objects":[{"name":"A"}], "extra": 1})", {"inline.json: unknown key \"extra\""}},
      {R"({"objects":[{"name":"A",]})", {"inline.json: not valid JSON"}},
      {"", {"inline.json: not valid JSON"}},
      {R"([1,2,3])", {"inline.json: expected a scene object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh for each case, so a message left by an earlier one cannot satisfy a later one.
    std::vector<std::string> errors;
    auto scene = Build(c.text, errors);
    EXPECT_FALSE(scene);
    std::string all = Joined(errors);
    for (const std::string& part : c.parts) EXPECT_NE(all.find(part), std::string::npos) << all;
  }
}

// One component read twice in a build: the later read of a field wins, and no reference or
// handler of the earlier read is left pointing into a list it has since resized (under
// AddressSanitizer this was a write to freed memory).
TEST_F(ContentLoaderTest, AComponentReadTwiceKeepsWhatTheLatestReadSays) {
  // `probe` is the path of the component that is read twice; the three fields after it describe
  // that component once the scene is built.
  struct Case {
    const char* why;
    const char* text;
    const char* probe;
    std::vector<std::string> targets;  // paths
    bool target;                       // whether `target` is still set
    int hits;                          // after calling every onEvents handler once
  };
  // Lists are replaced, not joined. In the first case the second read leaves Hit, Add(2) and Hit,
  // which is 1 + 2 + 1 = 4; with the handler of the first read still there it would be 5. The
  // second case gives 2 + 2 = 4. A field that the later read does not mention keeps its value, so
  // `target` survives in the first case, while the explicit null of the second clears it.
  const Case cases[] = {
      {"\"Probe\" and \"Probe#1\" name one component",
       R"~({"objects":[{"name":"A"},{"name":"B"},{"name":"S","components":{
           "Probe":{"targets":["@A"],"onEvents":["@S:Probe.Hit"],"target":"@S"},
           "Probe#1":{"targets":["@A","@B","@S","@B"],
                      "onEvents":["@S:Probe.Hit","@S:Probe.Add(2)","@S:Probe.Hit"]}}}]})~",
       "S",
       {"A", "B", "S", "B"},
       true,
       4},
      {"a child declared and named again in overrides",
       R"~({"objects":[{"name":"A"},{"name":"P","children":[{"name":"C","components":{
           "Probe":{"targets":["@A"],"onEvents":["@P/C:Probe.Hit"],"target":"@P/C"}}}],
           "overrides":{"C":{"components":{"Probe":{"targets":["@P","@A","@P/C","@A"],
             "onEvents":["@P/C:Probe.Add(2)","@P/C:Probe.Add(2)"],"target":null}}}}}]})~",
       "P/C",
       {"P", "A", "P/C", "A"},
       false,
       4},
      {"a shorter list the second time",
       R"~({"objects":[{"name":"A"},{"name":"B"},{"name":"S","components":{
           "Probe":{"targets":["@A","@B","@S"],"onEvents":["@S:Probe.Hit","@S:Probe.Hit"]},
           "Probe#1":{"targets":["@B"],"onEvents":[]}}}]})~",
       "S",
       {"B"},
       false,
       0},
      {"a second read that leaves the lists alone",
       R"~({"objects":[{"name":"A"},{"name":"S","components":{
           "Probe":{"targets":["@A","@S"],"onEvents":["@S:Probe.Add(5)"]},
           "Probe#1":{"count":5}}}]})~",
       "S",
       {"A", "S"},
       false,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> errors;
    auto scene = Build(c.text, errors);
    ASSERT_TRUE(scene) << Joined(errors);
    Probe* p = ProbeAt(*scene, c.probe);
    ASSERT_TRUE(p);
    std::vector<std::string> targets;
    // Compared as paths, so that a failure prints which objects were found; a null reference
    // becomes the word "null" and is not dereferenced.
    for (const Ref<GameObject>& t : p->targets) targets.push_back(t ? t->Path() : "null");
    EXPECT_EQ(targets, c.targets);
    EXPECT_EQ(static_cast<bool>(p->target), c.target);
    // The handlers in these cases call the very component under test, so its own count is the sum
    // of all the calls.
    for (const HandlerRef& h : p->onEvents) h();
    EXPECT_EQ(p->hits, c.hits);
  }
}

// "@Path:Type.Method(template:Name)": the template is found at load, and the handler gets it.
TEST_F(ContentLoaderTest, AHandlerArgumentMayNameATemplate) {
  std::vector<std::string> errors;
  auto scene = Build(R"~({"objects":[{"name":"S","components":{"Probe":{
      "onClick":"@S:Probe.Spawn(template:Crate)"}}}]})~",
                     errors);
  ASSERT_TRUE(scene) << Joined(errors);
  Probe* p = ProbeAt(*scene, "S");
  p->onClick();
  p->onClick();
  ASSERT_EQ(p->spawned.size(), 2u);
  EXPECT_EQ(p->spawned[0]->Name(), "Crate");
  // The copy belongs to the scene of the component that spawned it, not to the scene where the
  // templates are kept.
  EXPECT_EQ(&p->spawned[0]->GetScene(), scene.get());
  ASSERT_EQ(p->spawned[1]->transform().ChildCount(), 1u) << "a whole copy of the template";
  EXPECT_EQ(p->spawned[1]->transform().GetChild(0)->gameObject().Name(), "Lid");
  // An integer argument may be replaced by the caller, as the test of bound and caller arguments
  // shows, but a template may not: the call is logged and dropped, so there are still two copies.
  p->onClick("template:Stack");
  EXPECT_EQ(p->spawned.size(), 2u) << "a template argument is bound at load";
  EXPECT_NE(Joined(*logLines).find("cannot be replaced"), std::string::npos);

  struct Case {
    const char* handler;
    const char* message;
  };
  // All of these fail while the scene is being built, before any click. That includes the handler
  // without an argument, since a template cannot be supplied later by the caller. The last case is
  // the reverse: a template reference given to a handler that takes an integer.
  const Case bad[] = {
      {"@S:Probe.Spawn(template:Crat)", "S: Probe.onClick: Probe.Spawn: no template 'Crat'"},
      {"@S:Probe.Spawn(Crate)", "Probe.Spawn: 'Crate' is not a template (\"template:Name\")"},
      {"@S:Probe.Spawn", "Probe.Spawn: '' is not a template"},
      {"@S:Probe.Add(template:Crate)", "Probe.Add: 'template:Crate' is not an integer"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.handler);
    // The vector is shared with the first half of the test, so it is emptied before each case.
    errors.clear();
    // The handler is pasted into the JSON without escaping, so an entry of the table must not
    // contain a quote or a backslash.
    std::string text =
        std::string(R"({"objects":[{"name":"S","components":{"Probe":{"onClick":")") + c.handler +
        R"("}}}]})";
    EXPECT_FALSE(Build(text, errors));
    EXPECT_NE(Joined(errors).find(c.message), std::string::npos) << Joined(errors);
  }
}

// The cause is told once, at the first use. The second object gets a short message of its own, so
// the reader still learns every place that needs the template.
TEST_F(ContentLoaderTest, ABrokenTemplateUsedTwiceIsReportedOnce) {
  std::vector<std::string> errors;
  EXPECT_FALSE(Build(
      R"({"objects":[{"name":"A","template":"Loop"},{"name":"B","template":"Loop"}]})", errors));
  std::string all = Joined(errors);
  size_t first = all.find("contains itself");
  ASSERT_NE(first, std::string::npos) << all;
  // Starts one character past the first match, so it finds a second occurrence wherever that is.
  EXPECT_EQ(all.find("contains itself", first + 1), std::string::npos) << all;
  EXPECT_NE(all.find("inline.json: B: template 'Loop' is not available"), std::string::npos);
}

TEST_F(ContentLoaderTest, RefusesTooDeepNestingWithoutRecursingIntoIt) {
  std::string deep = R"({"objects":[)";
  // Nothing is ever closed, so the text is invalid JSON too: 2 + 5000 * 2 = 10002 open brackets.
  // The message has to be about depth, which means the limit is met on the way down and not after
  // the whole text has been parsed.
  for (int i = 0; i < 5000; ++i) deep += R"({"name":"n","children":[)";
  std::vector<std::string> errors;
  EXPECT_FALSE(Build(deep, errors));
  EXPECT_NE(Joined(errors).find("nested deeper than"), std::string::npos);
}

TEST_F(ContentLoaderTest, SceneNamedAfterAnotherFileIsRefused) {
  std::vector<std::string> errors;
  // The last string is the name the file calls for, and the text claims another one.
  EXPECT_FALSE(loader->BuildSceneText(R"({"name":"other"})", "scenes/yard.json", "yard", errors));
  EXPECT_NE(Joined(errors).find("it must be named after its file, 'yard'"), std::string::npos);
  errors.clear();
  // Refused for the form of the name. A well-formed name without a file gets "no such scene"
  // instead, as the next test shows.
  EXPECT_FALSE(loader->BuildScene("../probe/scenes/yard", errors));
  EXPECT_NE(Joined(errors).find("is not a scene name"), std::string::npos);
}

TEST_F(ContentLoaderTest, RefusedSceneLeavesTheCurrentOneUntouched) {
  // Connects the loader to the game, so that LoadScene can build scenes by name. No errors vector
  // is passed on this route, so the messages are looked for in the log.
  game.SetSceneSource(loader->Source());
  ASSERT_TRUE(game.LoadScene("yard"));
  game.Frame(0.02f);
  ASSERT_TRUE(game.ActiveScene());
  Scene* before = game.ActiveScene();
  ASSERT_EQ(before->Name(), "yard");
  game.LoadScene("missing");
  // A frame is run so that a pending change of scene would take effect. The pointer has to be the
  // same as before: the old scene is neither dropped nor built again.
  game.Frame(0.02f);
  EXPECT_EQ(game.ActiveScene(), before);
  EXPECT_NE(Joined(*logLines).find("scenes/missing.json: no such scene"), std::string::npos);
}

TEST_F(ContentLoaderTest, TemplateErrorsAreReportedWithTheTemplateFile) {
  std::vector<std::string> errors;
  // Cycle.json is an asset, not a template; Loop contains itself.
  EXPECT_FALSE(loader->Template("Loop", errors));
  EXPECT_NE(Joined(errors).find("templates/Loop.json"), std::string::npos);
  // The template has already failed once by now, and the check of the whole folder must report it
  // all the same. The good scene must not appear among the problems.
  std::vector<std::string> all = loader->CheckAll();
  EXPECT_NE(Joined(all).find("Loop.json: template 'Loop' contains itself"), std::string::npos);
  EXPECT_EQ(Joined(all).find("yard.json"), std::string::npos) << Joined(all);
}

// Templates L0..L29, each holding two copies of the next, and scenes "deep" (a copy of L0) and
// "shallow" (a copy of L25, 31 objects).
void WriteDoublingTemplates(const test::TempDir& dir) {
  std::filesystem::create_directories(dir.File("templates"));
  std::filesystem::create_directories(dir.File("scenes"));
  // A copy of Li holds 2^(30-i) - 1 objects: L25 gives 2^5 - 1 = 31, while L0 would give 2^30 - 1,
  // over a thousand million. Thirty small files are thus enough to ask for a build that cannot be
  // finished.
  for (int i = 0; i < 30; ++i) {
    const std::string name = "L" + std::to_string(i), next = "L" + std::to_string(i + 1);
    std::ofstream out(dir.File("templates/" + name + ".json"));
    out << R"({"name":")" << name << '"';
    // L29 ends the chain; its children would name L30, for which there is no file.
    if (i < 29)
      out << R"(,"children":[{"name":"a","template":")" << next << R"("},{"name":"b","template":")"
          << next << R"("}])";
    out << "}";
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // loader reads it.
  std::ofstream(dir.File("scenes/deep.json"))
      << R"({"name":"deep","objects":[{"name":"Top","template":"L0"}]})";
  std::ofstream(dir.File("scenes/shallow.json"))
      << R"({"name":"shallow","objects":[{"name":"Top","template":"L25"}]})";
}

TEST(ContentLimits, ABuildStopsAtTheObjectLimitAndNamesTheTemplateChain) {
  test::TempDir dir;
  WriteDoublingTemplates(dir);
  Game game;
  TypeRegistry types;
  test::RegisterProbeTypes(types);
  ContentLoader loader(game, types, dir.Path());
  loader.SetObjectLimit(1000);
  std::vector<std::string> errors;
  EXPECT_FALSE(loader.BuildScene("deep", errors));
  // Reaching the limit ends the build with one message, not with one for each object or each
  // template on the way back up.
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_NE(errors[0].find("the build would make more than 1000 objects (chain: scene deep > L0 > "
                           "L1 > L2 > L3"),
            std::string::npos)
      << errors[0];
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // message begins with the path.
  EXPECT_EQ(errors[0].rfind(dir.File("templates/L"), 0), 0u) << "named from the template file";
  // The templates' scene is counted as well: the build has to stop when the limit is reached, not
  // make everything and complain afterwards.
  EXPECT_LE(loader.Templates().ObjectCount(), 1000u);

  errors.clear();
  // The same loader is used after its failed build. If the count were carried over, even these 31
  // objects would be too many.
  auto shallow = loader.BuildScene("shallow", errors);
  ASSERT_TRUE(shallow) << "the limit counts one build at a time: " << Joined(errors);
  EXPECT_EQ(shallow->ObjectCount(), 31u);
  // Setting a lower limit on one loader leaves this built-in figure alone.
  EXPECT_EQ(loader.kMaxObjectsPerBuild, 200000u);
}

// Texts read at start build the templates later, when a scene first needs them, whatever the
// files hold by then; a template added since is read from its file.
TEST(ContentTemplateTexts, TemplatesAreBuiltOnFirstUseFromTheTextsReadBefore) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("templates"));
  std::filesystem::create_directories(dir.File("scenes"));
  // Truncates, so a second call for the same file replaces its text. The temporary stream closes
  // with the statement, and the loader therefore sees the complete file.
  auto write = [&](const std::string& file, const std::string& text) {
    std::ofstream(dir.File(file), std::ios::trunc) << text;
  };
  write("templates/Crate.json", R"({"name":"Crate","children":[{"name":"Lid"}]})");
  write("templates/Sack.json", R"({"name":"Sack","children":[{"name":"Rope"}]})");
  write("templates/Broken.json", R"({"name":"Broken",)");
  write("scenes/yard.json", R"({"name":"yard","objects":[{"name":"A","template":"Crate"},)"
                            R"({"name":"B","template":"Sack"},{"name":"C","template":"Barrel"}]})");
  write("scenes/bad.json", R"({"name":"bad","objects":[{"name":"A","template":"Broken"}]})");
  Game game;
  TypeRegistry types;
  test::RegisterProbeTypes(types);
  ContentLoader loader(game, types, dir.Path());
  loader.ReadTemplateTexts();
  // The broken template is among the texts read, yet nothing is reported here; its fault comes out
  // only when the scene "bad" asks for it below.
  EXPECT_EQ(loader.Templates().ObjectCount(), 0u) << "reading builds nothing";

  // Three changes after the reading, one for each object of the yard: Crate has a new text, Sack
  // loses its file, and Barrel appears for the first time.
  write("templates/Crate.json", R"({"name":"Crate","children":[{"name":"Changed"}]})");
  std::filesystem::remove(dir.File("templates/Sack.json"));
  write("templates/Barrel.json", R"({"name":"Barrel","children":[{"name":"Hoop"}]})");
  std::vector<std::string> errors;
  auto yard = loader.BuildScene("yard", errors);
  ASSERT_TRUE(yard) << Joined(errors);
  EXPECT_TRUE(yard->Find("A/Lid")) << "as read at start";
  EXPECT_FALSE(yard->Find("A/Changed"));
  EXPECT_TRUE(yard->Find("B/Rope")) << "its file is gone, its text is not";
  EXPECT_TRUE(yard->Find("C/Hoop")) << "not there at start: read when needed";

  errors.clear();
  EXPECT_FALSE(loader.BuildScene("bad", errors));
  EXPECT_NE(Joined(errors).find(dir.File("templates/Broken.json") + ": not valid JSON"),
            std::string::npos)
      << Joined(errors);
}

TEST(ContentCheck, AFolderWithoutContentIsAProblem) {
  test::TempDir dir;
  // Creates both levels, so "empty" does have a scenes folder, only without a file in it. That
  // must not pass for content.
  std::filesystem::create_directories(dir.File("empty/scenes"));
  std::ofstream(dir.File("file")) << "{}";
  struct Case {
    std::string folder;
    std::string message;
  };
  const Case cases[] = {
      {dir.File("missing"), dir.File("missing") + ": no such content folder"},
      {dir.File("file"), dir.File("file") + ": no such content folder (it is a file)"},
      {dir.File("empty"), dir.File("empty") + ": no content here"},
  };
  for (const Case& c : cases) {
    Game game;
    TypeRegistry types;
    test::RegisterProbeTypes(types);
    ContentLoader loader(game, types, c.folder);
    std::vector<std::string> problems = loader.CheckAll();
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    // Only the beginning is fixed; the message may go on after it.
    EXPECT_EQ(problems[0].rfind(c.message, 0), 0u) << problems[0];
  }
}

// A bad asset file refuses every asset: the store stays empty and nothing points at them.
TEST(ContentAssets, AreLoadedAllOrNothingWithTheirFileInMessages) {
  Game game;
  TypeRegistry types;
  test::RegisterProbeTypes(types);
  ContentLoader loader(game, types, HW_FIXTURES_DIR "/content/probe");
  struct Case {
    // Pairs of file name and text. They are loaded together as one set, which is what lets a case
    // put the same asset name into two files.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> parts;
  };
  // The two-file case holds an asset X that would be fine alone, and it is refused along with its
  // double. Where two parts are listed, both mistakes have to be reported in one go: in the last
  // but one, the event at 2 lies outside a clip of length 1 and its function is unknown as well.
  const Case cases[] = {
      {{{"a.json", R"({"X":{"type":"AnimationClip","length":"long"}})"}},
       {"a.json: X: AnimationClip.length: expected a number, got a string"}},
      {{{"a.json", R"({"X":{"type":"Nope"}})"}}, {"a.json: X: unknown asset type 'Nope'"}},
      {{{"a.json", R"({"X":{"length":1}})"}}, {"a.json: X: expected an object with a \"type\""}},
      {{{"a.json", R"({"X":{"type":"AnimationClip"}})"},
        {"b.json", R"({"X":{"type":"AnimationClip"}})"}},
       {"b.json: X: asset name already used in a.json"}},
      {{{"a.json",
         R"({"C":{"type":"AnimatorController","states":[{"name":"S","clip":"asset:Y"}]}})"}},
       {"a.json: C: AnimatorController.states[0].clip: no asset named 'Y'"}},
      {{{"a.json", R"({"C":{"type":"AnimatorController","states":[{"name":"S","clip":"@Obj"}]}})"}},
       {"C: AnimatorController.states[0].clip: an asset cannot refer to a scene object"}},
      {{{"a.json",
         R"({"C":{"type":"AnimatorController","states":[{"name":"S","transitions":[{"to":"T"}]}]}})"}},
       {"a.json: C: AnimatorController.states[0].transitions[0].to: no state named 'T'",
        "states[0].transitions[0]: a transition needs a condition or an exit time"}},
      {{{"a.json",
         R"({"K":{"type":"AnimationClip","length":1,"events":[{"time":2,"function":"Nope"}]}})"}},
       {"K: AnimationClip.events[0].time: must lie within the clip",
        "events[0].function: no component class has a handler 'Nope'"}},
      {{{"a.json", "{\"X\": }"}}, {"a.json: not valid JSON"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(loader.LoadAssetTexts(c.files, errors));
    std::string all = Joined(errors);
    for (const std::string& part : c.parts) EXPECT_NE(all.find(part), std::string::npos) << all;
    // Checked after every case, because the store is shared: an asset left behind by one set would
    // be visible to the next.
    EXPECT_TRUE(game.Assets().All().empty());
  }
  std::vector<std::string> errors;
  // The controller in a.json names a clip that comes only in b.json, so references are resolved
  // after all the files are read, whatever their order. The refusals above have not spoilt the
  // loader for a good set.
  ASSERT_TRUE(loader.LoadAssetTexts(
      {{"a.json",
        R"({"C":{"type":"AnimatorController","states":[{"name":"S","clip":"asset:K"}]}})"},
       {"b.json", R"({"K":{"type":"AnimationClip","length":3}})"}},
      errors))
      << Joined(errors);
  auto* k = game.Assets().Find<AnimationClip>("K");
  ASSERT_TRUE(k);
  EXPECT_FLOAT_EQ(k->Length(), 3.0f);
}

// Every prefix and many one-byte edits of a good scene give a scene or messages, never a crash.
TEST_F(ContentLoaderTest, MangledFilesGiveMessagesNotCrashes) {
  std::string good;
  ASSERT_TRUE(ReadTextFile(HW_FIXTURES_DIR "/content/probe/scenes/yard.json", good));
  // Characters that carry meaning in JSON or in references, and a zero byte, which would end the
  // text early for code that treats it as a C string.
  const char edits[] = {'"', '{', '}', '[', ']', ',', ':', '0', '@', '#', 'x', '\0', '\\'};
  size_t refused = 0;
  // Takes every third position. Variant 0 cuts the text to i bytes, starting with an empty one;
  // variants 1 and 2 overwrite byte i. With 13 characters in the table, i = 12 gives index 13 % 13
  // = 0, a quote, and then index 1, an opening brace. As 3 and 13 have no common factor, the steps
  // pass through the whole table.
  for (size_t i = 0; i < good.size(); i += 3) {
    for (int variant = 0; variant < 3; ++variant) {
      std::string text = good;
      if (variant == 0)
        text.resize(i);
      else
        text[i] = edits[(i + static_cast<size_t>(variant)) % sizeof edits];
      std::vector<std::string> errors;
      auto scene = Build(text, errors);
      // An edit inside a name may leave a valid scene, so either outcome is accepted. What fails
      // is a null scene without a message.
      EXPECT_TRUE(scene || !errors.empty());
      if (!scene) ++refused;
    }
  }
  // Keeps the test from passing on nothing: if the file were empty or every edit were accepted, no
  // refusal would have been tried.
  EXPECT_GT(refused, 0u);
}

TEST_F(ContentLoaderTest, WriterOutputReadsBackToTheSameFields) {
  std::vector<std::string> errors;
  auto scene = loader->BuildScene("yard", errors);
  ASSERT_TRUE(scene) << Joined(errors);
  Json written;
  // The writer is given the templates' scene so that it can tell a template from an object of the
  // scene; the prefab is then written as "template:Crate".
  ContentWriter writer(written, ContentWriter::Naming(&loader->Templates()));
  ProbeAt(*scene, "Manager")->Reflect(writer);
  EXPECT_EQ(written["tint"], Json::parse("[1, 0.5, 0.25, 1]"));
  EXPECT_EQ(written["targets"][0], "@Yard");
  EXPECT_EQ(written["onClick"], "@Manager:Probe.Add(3)");
  EXPECT_EQ(written["prefab"], "template:Crate");
  // The written references have to resolve again, so the new scene needs a Yard with a "Crate (1)"
  // in it. The lid that `target` points to comes with the template.
  std::string text =
      R"({"objects":[{"name":"Manager","components":{"Probe":)" + written.dump() +
      R"~(}},{"name":"Yard","children":[{"name":"Crate (1)","template":"Crate"}]}]})~";
  auto again = Build(text, errors);
  ASSERT_TRUE(again) << Joined(errors);
  Json rewritten;
  ContentWriter writer2(rewritten, ContentWriter::Naming(&loader->Templates()));
  ProbeAt(*again, "Manager")->Reflect(writer2);
  // The two scenes hold different objects, so pointers cannot be compared. Equal text from both
  // writes shows that nothing was lost or altered on the way.
  EXPECT_EQ(written.dump(), rewritten.dump());
}

// Shortest means the fewest digits that still read back as the same float. One third therefore
// ends in 34, where the digits of the value widened to double would run on. Negative zero loses
// its sign, and infinity is written as a string because JSON has no number for it.
TEST(ContentWriter, WritesTheShortestDecimalOfAFloat) {
  EXPECT_EQ(ContentWriter::Number(0.1f).dump(), "0.1");
  EXPECT_EQ(ContentWriter::Number(2.0f).dump(), "2");
  EXPECT_EQ(ContentWriter::Number(-0.0f).dump(), "0");
  EXPECT_EQ(ContentWriter::Number(1.0f / 3.0f).dump(), "0.33333334");
  EXPECT_EQ(ContentWriter::Number(1e-7f).dump(), "1e-07");
  EXPECT_EQ(ContentWriter::Number(std::numeric_limits<float>::infinity()).dump(), "\"inf\"");
  // The last two values lie near the largest float and at the smallest normal one. The text is
  // read as a double and then narrowed, and it has to give back exactly the same float.
  for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, 3.4e38f, 1.17549435e-38f})
    EXPECT_EQ(static_cast<float>(ContentWriter::Number(f).get<double>()), f);
}

}  // namespace
}  // namespace hw
