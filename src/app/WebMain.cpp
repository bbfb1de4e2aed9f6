// The browser page's entry point (the `web` preset): the game with the browser's services, the
// first scene, the browser front end, and the page's debug hook (haulwrightDebug in the page,
// see frontend/web/shell.html), which reads the same dump the scenario runner writes.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/StateDump.h"
#include "frontend/Frontend.h"
#include "frontend/web/WebDevice.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Scene.h"
#include "platform/services/BrowserPrefStore.h"
#include "platform/services/HeadlessServices.h"
#include "platform/services/StoredHaptics.h"

namespace hw {

namespace {
constexpr const char* kContentDir = "/content";  // packed into the page's data file
constexpr const char* kBootScene = "boot";

// Engine log lines go to the browser's console (as warnings: they are diagnostics).
class ConsoleLog : public Log {
 public:
  void Line(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }
};

// The pointer as the engine saw it, counted over the whole run, for the debug hook.
struct InputSeen {
  int presses = 0, releases = 0, framesDown = 0;
  glm::vec2 lastPress{0}, lastRelease{0};
};

// Everything the page keeps for its whole life; destroyed never (the tab's end frees it).
struct WebGame {
  std::unique_ptr<Game> game;
  TypeRegistry types;
  std::unique_ptr<ContentLoader> content;
  InputSeen input;
  std::string reply;  // the debug hook's last answer, valid until the next call
};
WebGame* web = nullptr;

void InstallServices(Game& game) {
  Log& log = game.GetLog();
  std::string message;
  auto store = BrowserPrefStore::Open(frontend::MakeLocalStorage(), &message);
  if (!message.empty()) log.Line(message);
  if (store)
    game.SetPrefs(std::move(store));
  else
    log.Line("progress is kept in memory only");
  game.SetHaptics(std::make_unique<StoredHaptics>(game.Prefs(), frontend::Vibrate));
}

// A scene named in the address is used only when it is one of the content's scenes.
std::string FirstScene(const ContentLoader& content, Log& log) {
  const std::string name = frontend::AddressScene();
  if (name.empty()) return kBootScene;
  for (const std::string& s : content.SceneNames())
    if (s == name) return name;
  log.Line("no scene named \"" + name + "\"; starting with " + kBootScene);
  return kBootScene;
}

int Fail(Game& game, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) game.GetLog().Line(l);
  frontend::ShowFailure("The game could not start. The browser's console says why.");
  return 1;
}

const char* Reply(std::string text) {
  web->reply = std::move(text);
  return web->reply.c_str();
}
}  // namespace

}  // namespace hw

int main() {
  using namespace hw;
  web = new WebGame();
  web->game = std::make_unique<Game>();
  Game& game = *web->game;
  game.SetLog(std::make_unique<ConsoleLog>());
  game.SetRandom(std::make_unique<SeededRandom>(1));
  InstallServices(game);
  RegisterPlatformTypes(web->types);
  RegisterGameTypes(web->types);
  web->content = std::make_unique<ContentLoader>(game, web->types, kContentDir);
  std::vector<std::string> errors;
  if (!web->content->LoadAssets(errors)) {
    errors.push_back("the page's content is refused");
    return Fail(game, errors);
  }
  game.SetSceneSource(web->content->Source());
  const std::string first = FirstScene(*web->content, game.GetLog());
  std::unique_ptr<Scene> scene = web->content->BuildScene(first, errors);
  if (!scene) return Fail(game, errors);
  game.SetScene(std::move(scene));
  if (frontend::Run(game, frontend::WindowOptions{}) != 0) return Fail(game, {});

  // count what the engine's input state shows, after the front end filled it
  auto deviceStep = game.inputStep;
  game.inputStep = [deviceStep](Game& g) {
    deviceStep(g);
    const InputState& in = g.Input();
    InputSeen& seen = web->input;
    if (in.pointerPressed) ++seen.presses, seen.lastPress = in.pointerPosition;
    if (in.pointerReleased) ++seen.releases, seen.lastRelease = in.pointerPosition;
    if (in.pointerDown) ++seen.framesDown;
  };
  return 0;
}

// The page's debug hook (exported by name in frontend/web/CMakeLists.txt). Every answer is JSON
// text owned by the page until the next call.
extern "C" {

const char* hw_debug_state() {
  using namespace hw;
  if (!web || !web->game) return "null";
  Game& g = *web->game;
  return Reply(
      StateDump::Text(StateDump::Make(g, &web->content->Templates(), int(g.FrameCount()))));
}

const char* hw_debug_input() {
  using namespace hw;
  if (!web || !web->game) return "null";
  const InputState& in = web->game->Input();
  const InputSeen& s = web->input;
  Json j = {
      {"down", in.pointerDown},
      {"position", {in.pointerPosition.x, in.pointerPosition.y}},
      {"screen", {in.screenSize.x, in.screenSize.y}},
      {"presses", s.presses},
      {"releases", s.releases},
      {"framesDown", s.framesDown},
      {"lastPress", {s.lastPress.x, s.lastPress.y}},
      {"lastRelease", {s.lastRelease.x, s.lastRelease.y}},
      {"frames", web->game->FrameCount()},
      {"time", web->game->TimeExact()},
  };
  return Reply(j.dump());
}

// Writes through the game's own store, as the game's values do. 1 when the store took it.
int hw_debug_set_pref_int(const char* key, int value) {
  return hw::web && hw::web->game && hw::web->game->Prefs().SetInt(key, value) ? 1 : 0;
}

int hw_debug_set_pref_string(const char* key, const char* value) {
  return hw::web && hw::web->game && hw::web->game->Prefs().SetString(key, value) ? 1 : 0;
}

}  // extern "C"
