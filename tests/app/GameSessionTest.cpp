#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/FailureScene.h"
#include "app/GameSession.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/HeadlessServices.h"
#include "platform/services/ReadOnlyFolder.h"
#include "platform/services/SqlitePrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputSurface.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "support/TempDir.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// A content directory of its own: a start scene, a level built from a template, and a scene
// whose template is broken.
struct Content : test::TempDir {
  Content() : test::TempDir("hw-session") {
    // The directories come first because an output file stream does not create missing parents,
    // and Write does not check whether its file opened.
    fs::create_directories(File("scenes"));
    fs::create_directories(File("templates"));
    Write("assets.json", "{}");
    Write("scenes/start.json", R"({ "name": "start", "objects": [ { "name": "Sign" } ] })");
    Write("scenes/level.json",
          R"({ "name": "level", "objects": [ { "name": "Hut", "template": "Hut" } ] })");
    Write("templates/Hut.json", R"({ "name": "Hut", "children": [ { "name": "Door" } ] })");
    // This scene can be found by name but not built, as its template uses a component type the
    // loader does not know. It covers a different failure from a name that has no scene at all.
    Write("scenes/broken.json",
          R"({ "name": "broken", "objects": [ { "name": "Shed", "template": "Shed" } ] })");
    Write("templates/Shed.json", R"({ "name": "Shed", "components": { "NoSuchThing": {} } })");
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(File(name), std::ios::binary | std::ios::trunc) << text;
  }
};

std::unique_ptr<GameSession> Open(const Content& content) {
  GameOptions options;
  options.contentDir = content.Path();
  options.persistent = false;
  options.echoLog = false;
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  // A fatal assertion cannot be used in a function that returns a value, so a failed creation is
  // only recorded here and each caller asserts on the returned pointer.
  EXPECT_TRUE(session) << ::testing::PrintToString(errors);
  return session;
}

// A scene loaded during play builds from what was read at start: the files may be gone.
TEST(GameSession, ScenesLoadedDuringPlayReadNoFile) {
  Content content;
  auto session = Open(content);
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ASSERT_TRUE(session->StartScene("start", errors)) << ::testing::PrintToString(errors);
  // The level has not been built yet at this point, so its objects and the Hut template can come
  // only from memory.
  fs::remove_all(content.File("scenes"));
  fs::remove_all(content.File("templates"));

  Game& game = session->GetGame();
  ASSERT_TRUE(game.LoadScene("level"));
  game.Frame(0.02f);
  ASSERT_EQ(game.ActiveScene()->Name(), "level");
  EXPECT_NE(game.ActiveScene()->Find("Hut/Door"), nullptr);
  EXPECT_EQ(session->LastSceneFailure(), nullptr);
  EXPECT_TRUE(session->HasScene("broken"));
  EXPECT_FALSE(session->HasScene("nowhere"));
}

// A scene that fails to load during play is replaced by one that shows why, and kept for the
// command to report.
TEST(GameSession, AFailedLoadShowsTheLoadersMessagesInItsPlace) {
  Content content;
  auto session = Open(content);
  ASSERT_TRUE(session);
  std::vector<std::string> errors;
  ASSERT_TRUE(session->StartScene("start", errors));
  Game& game = session->GetGame();
  // The game owns the log from the next line on; the raw pointer is kept to read its lines and
  // must not be deleted here.
  auto* log = new MemoryLog();
  game.SetLog(std::unique_ptr<Log>(log));
  const std::pair<const char*, const char*> cases[] = {
      {"broken", "unknown component type 'NoSuchThing'"},
      {"nowhere", "no scene 'nowhere'"},
  };
  for (const auto& [scene, message] : cases) {
    SCOPED_TRACE(scene);
    // The request is accepted even for a scene that cannot be built or does not exist. The failure
    // shows up only once the frame has run.
    ASSERT_TRUE(game.LoadScene(scene));
    game.Frame(0.02f);
    ASSERT_NE(session->LastSceneFailure(), nullptr);
    EXPECT_EQ(session->LastSceneFailure()->scene, scene);
    EXPECT_EQ(session->LastSceneFailure()->frame, game.FrameCount());
    const std::string all = ::testing::PrintToString(session->LastSceneFailure()->errors);
    EXPECT_NE(all.find(message), std::string::npos) << all;

    ASSERT_EQ(game.ActiveScene()->Name(), FailureScene::kName);
    GameObject* shown = game.ActiveScene()->Find("Failure/Message");
    ASSERT_NE(shown, nullptr);
    const std::string text = shown->GetComponent<UiText>()->Text();
    EXPECT_NE(text.find(std::string("The scene '") + scene + "' could not be loaded."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(message), std::string::npos) << text;
    // The log gathers lines over both cases, which works because the two messages differ.
    EXPECT_NE(::testing::PrintToString(log->lines).find(message), std::string::npos);
  }
}

// Notes every handler call as "<object>.<handler>".
class Listener : public Component {
  HW_COMPONENT_INLINE(Listener)
 public:
  std::vector<std::string>* log = nullptr;
  HandlerRef Handler(const std::string& name) {
    HandlerRef h;
    h.target = name;
    h.component = this;
    h.method = [this, name](Component&, const std::string&) {
      log->push_back(gameObject().Name() + "." + name);
    };
    return h;
  }
};

// The session's Game routes the pointer itself: the input step only writes the input state,
// and each press and lift reaches the interface once, a button before the surface below it.
// A frame without an input source routes nothing, whatever the input state still holds.
TEST(GameSession, ThePointerOfEveryInputStepReachesTheInterfaceOnce) {
  Content content;
  auto session = Open(content);
  ASSERT_TRUE(session);
  Game& game = session->GetGame();
  Scene& scene = game.NewScene("ui");
  std::vector<std::string> log;
  auto listen = [&log](GameObject& o) {
    auto* l = o.AddComponent<Listener>();
    l->log = &log;
    return l;
  };
  GameObject& surface = scene.CreateObject("Surface");  // the whole screen, below every canvas
  auto* s = surface.AddComponent<InputSurface>();
  Listener* hears = listen(surface);
  s->onPointerDown.push_back(hears->Handler("down"));
  s->onPointerUp.push_back(hears->Handler("up"));
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& button = scene.CreateObject("Button", &canvas.transform());
  auto* rt = button.AddComponent<RectTransform>();  // the lower half of the 720x1280 screen
  rt->SetAnchors({0.5f, 0.25f}, {0.5f, 0.25f});
  rt->SetSizeDelta({720, 640});
  auto* b = button.AddComponent<UiButton>();
  hears = listen(button);
  b->onPointerDown.push_back(hears->Handler("down"));
  b->onPointerUp.push_back(hears->Handler("up"));
  b->onClick.push_back(hears->Handler("click"));

  struct Step {
    bool press, lift;
    glm::vec2 at;
  };
  const Step steps[] = {
      {true, false, {360, 300}},   // on the button
      {false, true, {360, 310}},   // lifted over it: a click
      {true, false, {360, 1000}},  // above the button: the surface
      {false, true, {100, 100}},   // lifted anywhere
      {true, true, {360, 200}},    // a tap within one frame
  };
  int frame = 0;
  game.Input().screenSize = {720, 1280};
  game.inputStep = [&](Game& g) {
    InputState& in = g.Input();
    in.pointerPressed = steps[frame].press;
    in.pointerReleased = steps[frame].lift;
    in.pointerDown = steps[frame].press && !steps[frame].lift;
    in.pointerPosition = steps[frame].at;
  };
  for (; frame < int(std::size(steps)); ++frame) game.Frame(1.0f / 60.0f);
  const std::vector<std::string> expected = {
      "Button.down", "Button.up",   "Button.click", "Surface.down",
      "Surface.up",  "Button.down", "Button.up",    "Button.click",
  };
  EXPECT_EQ(log, expected);

  game.inputStep = nullptr;
  game.Input().pointerPressed = true;  // left over: no source wrote it this frame
  game.Frame(1.0f / 60.0f);
  EXPECT_EQ(log, expected);
}

// --- the player's data folder --------------------------------------------------------------

std::unique_ptr<GameSession> OpenOn(const std::string& contentDir, const std::string& dataDir) {
  GameOptions options;
  options.contentDir = contentDir;
  options.dataDir = dataDir;
  options.echoLog = false;
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  EXPECT_TRUE(session) << ::testing::PrintToString(errors);
  return session;
}

bool Says(const GameSession& session, const std::string& part) {
  for (const std::string& w : session.Warnings())
    if (w.find(part) != std::string::npos) return true;
  return false;
}

// A second game on the folder of a running one (a double launch) plays from the stored progress
// and saves nothing: it never writes back the values it read at its start over the first one's.
// Once the first has ended, the folder is free again.
TEST(GameSession, OneWriterPerDataFolder) {
  Content content;
  test::TempDir data("hw-data");
  auto first = OpenOn(content.Path(), data.Path());
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->SavesProgress());
  first->GetGame().Prefs().SetInt("RLN", 3);
  first->GetGame().NewScene("play");
  first->GetGame().Frame(0.02f);
  ASSERT_TRUE(static_cast<SqlitePrefStore&>(first->GetGame().Prefs()).Flush());

  auto second = OpenOn(content.Path(), data.Path());
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->SavesProgress());
  EXPECT_TRUE(Says(*second, "another haulwright (process " + std::to_string(getpid()) +
                                ") is playing on the data directory " + data.Path()))
      << ::testing::PrintToString(second->Warnings());
  EXPECT_TRUE(Says(*second, "saves nothing"));
  EXPECT_EQ(second->GetGame().Prefs().GetInt("RLN"), 3) << "it plays from the stored progress";

  first->GetGame().Prefs().SetInt("RLN", 5);  // the first one wins two levels
  first->GetGame().Frame(0.02f);
  second->GetGame().Prefs().SetInt("RLN", 4);  // the second one wins one
  second->GetGame().NewScene("play");
  second->GetGame().Frame(0.02f);
  second.reset();
  first.reset();
  EXPECT_EQ(SqlitePrefStore::Open(DataDirectory::PrefsFile(data.Path()), nullptr)->GetInt("RLN"),
            5);

  auto third = OpenOn(content.Path(), data.Path());
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->SavesProgress()) << ::testing::PrintToString(third->Warnings());
}

// A data folder that cannot be written but holds a readable store: the game plays from the
// stored level (6: the sixth scene of the list), saves nothing, says so in its log and on the
// screen, and leaves the folder as it was.
TEST(GameSession, AFolderThatCannotBeWrittenPlaysFromTheStoredProgress) {
  test::TempDir data("hw-data");
  {
    auto store = SqlitePrefStore::Open(DataDirectory::PrefsFile(data.Path()), nullptr);
    store->SetInt("RLN", 6);
    store->SetInt("PlayerMoney", 120);
  }
  test::ReadOnlyFolder readOnly(data.Path());
  if (!readOnly.Usable()) GTEST_SKIP() << "this process can write to any folder";
  {
    auto session = OpenOn(HW_CONTENT_DIR, data.Path());
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->SavesProgress());
    EXPECT_TRUE(Says(*session, "the data directory " + data.Path() + " cannot be written"))
        << ::testing::PrintToString(session->Warnings());
    EXPECT_TRUE(
        Says(*session, "plays from the progress stored there (read-only) and saves nothing"));
    std::vector<std::string> errors;
    ASSERT_TRUE(session->StartScene("boot", errors)) << ::testing::PrintToString(errors);
    Game& game = session->GetGame();
    for (int frame = 0; frame < 30; ++frame) game.Frame(1.0f / 60.0f);
    ASSERT_NE(game.ActiveScene(), nullptr);
    EXPECT_EQ(game.ActiveScene()->Name(), "harbour");
    EXPECT_EQ(game.Prefs().GetInt("PlayerMoney"), 120);
    GameObject* toast = game.ActiveScene()->Find("HUD/Toast/Panel/Text");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetComponent<UiText>()->Text(), "Progress is not being saved");
    game.Prefs().SetInt("PlayerMoney", 999);
    game.Frame(1.0f / 60.0f);
  }
  SqlitePrefStore::Options reading;
  reading.readOnly = true;
  auto store = SqlitePrefStore::Open(DataDirectory::PrefsFile(data.Path()), nullptr, reading);
  EXPECT_EQ(store->GetInt("PlayerMoney"), 120);
}

// --- check ---------------------------------------------------------------------------------

// `check` names what a scene cannot play: a level list without a scene or naming a missing
// one, and a button whose handler fails in the freshly loaded scene (here the next-level button
// in a scene without the managers it needs), which a tap would have turned into a crash.
TEST(GameSession, CheckNamesLevelListsAndHandlersTheScenesCannotServe) {
  Content content;
  content.Write("scenes/menu.json", R"({ "name": "menu", "objects": [
    { "name": "Canvas", "components": { "Canvas": {}, "RectTransform": {} }, "children": [
      { "name": "Next", "components": { "RectTransform": {}, "GameplayPanel": {},
          "UiButton": { "onClick": ["@Canvas/Next:GameplayPanel.Hide",
                                    "@Canvas/Next:GameplayPanel.NextLevelBtn"] } } } ] } ] })");
  content.Write("scenes/boot.json", R"({ "name": "boot", "objects": [
    { "name": "Levels", "components": { "LevelManager": { "allScenes": ["level", "nowhere"] } } },
    { "name": "None", "components": { "LevelManager": { "allScenes": [] } } } ] })");
  auto session = Open(content);
  ASSERT_TRUE(session);
  const std::vector<std::string> problems = session->Content().CheckAll();
  const std::string all = ::testing::PrintToString(problems);
  const std::string boot = content.File("scenes/boot.json");
  for (const std::string& expected : {
           boot + ": Levels: LevelManager.allScenes[1]: no scene 'nowhere' in " + content.Path() +
               "/scenes",
           boot + ": None: LevelManager.allScenes: empty: the levels need at least one scene",
           content.File("scenes/menu.json") +
               ": Canvas/Next: UiButton.onClick[1]: '@Canvas/Next:GameplayPanel.NextLevelBtn' "
               "fails in the freshly loaded scene: LevelManager.ForceNextLevel: no LevelManager",
       })
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  EXPECT_EQ(all.find("onClick[0]"), std::string::npos) << "a handler that works is not named";
}

// Assets no level can be played with are refused with the content, naming the field: a truck
// without a trailer, a first level below 1, maxima below the default truck.
TEST(GameSession, AssetsThatCannotBePlayedAreRefused) {
  Content content;
  content.Write("assets.json", R"({
    "RealLevelNumber": { "type": "RealLevelNumber", "defaultValue": 0 },
    "TruckSpecs": { "type": "TruckSpecs",
      "defaultValue": { "trailersCount": 0, "trailersCapacity": -1, "bladesPower": -2 },
      "maxTrailersCount": 3, "maxTrailersCapacity": 55, "maxBladesPower": -5 } })");
  GameOptions options;
  options.contentDir = content.Path();
  options.persistent = false;
  options.echoLog = false;
  std::vector<std::string> errors;
  EXPECT_EQ(GameSession::Create(options, errors), nullptr);
  const std::string all = ::testing::PrintToString(errors);
  for (const char* expected : {
           "RealLevelNumber: RealLevelNumber.defaultValue: 0 is below 1",
           "TruckSpecs: TruckSpecs.defaultValue.trailersCount: 0 is below 1",
           "TruckSpecs: TruckSpecs.defaultValue.trailersCapacity: -1 is below 1",
           "TruckSpecs: TruckSpecs.defaultValue.bladesPower: -2 is below 0",
           "TruckSpecs: TruckSpecs.maxBladesPower: -5 is below the default record's -2",
       })
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
}

}  // namespace
}  // namespace hw
