// The browser page's entry point (the `web` preset): the game with the browser's services, the
// first scene, the browser's device, the game's frame loop (PlayLoop, on the browser's frame
// callback), and the page's debug hook (haulwrightDebug in the page, see
// frontend/web/shell.html), which reads the same dump the scenario runner writes.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/PlayLoop.h"
#include "app/StateDump.h"
#include "frontend/Frontend.h"
#include "frontend/web/WebDevice.h"
#include "platform/engine/Scene.h"
#include "platform/services/BrowserPrefStore.h"
#include "platform/services/StoredHaptics.h"

namespace hw {

namespace {
constexpr const char* kContentDir = "/content";  // packed into the page's data file
constexpr const char* kBootScene = "boot";

// The pointer as the engine saw it, counted over the whole run, for the debug hook.
struct InputSeen {
  int presses = 0, releases = 0, framesDown = 0;
  glm::vec2 lastPress{0}, lastRelease{0};
};

// Everything the page keeps for its whole life; destroyed never (the tab's end frees it).
struct WebGame {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<PlayLoop> loop;
  InputSeen input;
  std::string reply;  // the debug hook's last answer, valid until the next call
};
WebGame* web = nullptr;

// The browser's services in place of the session's headless ones: the store on the page's
// storage, vibrations behind the stored setting. Engine log lines already go to the console
// (as warnings: they are diagnostics).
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

// The lines go where the engine log goes (standard error: the browser's console).
int Fail(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
  frontend::ShowFailure("The game could not start. The browser's console says why.");
  return 1;
}

const char* Reply(std::string text) {
  web->reply = std::move(text);
  return web->reply.c_str();
}

Game* LiveGame() {
  return web && web->session ? &web->session->GetGame() : nullptr;
}
}  // namespace

}  // namespace hw

int main() {
  using namespace hw;
  web = new WebGame();
  GameOptions options;
  options.contentDir = kContentDir;
  options.persistent = false;  // the session's headless services, replaced below
  std::vector<std::string> errors;
  web->session = GameSession::Create(options, errors);
  if (!web->session) {
    errors.push_back("the page's content is refused");
    return Fail(errors);
  }
  GameSession& session = *web->session;
  Game& game = session.GetGame();
  InstallServices(game);
  if (!session.StartScene(FirstScene(session.Content(), game.GetLog()), errors))
    return Fail(errors);
  if (!frontend::Init(game, frontend::DeviceOptions{})) return Fail({});

  LoopOptions loop;
  loop.device = true;
  loop.frameTime = 0.0f;  // the real clock
  // the device's input, counted as the engine's input state shows it
  loop.input = [](Game& g, int) {
    InputState& in = g.Input();
    frontend::FillInput(in);
    InputSeen& seen = web->input;
    if (in.pointerPressed) ++seen.presses, seen.lastPress = in.pointerPosition;
    if (in.pointerReleased) ++seen.releases, seen.lastRelease = in.pointerPosition;
    if (in.pointerDown) ++seen.framesDown;
  };
  web->loop = std::make_unique<PlayLoop>(game, loop);
  return web->loop->Run() == 0 ? 0 : Fail({});
}

// The page's debug hook (exported by name in frontend/web/CMakeLists.txt). Every answer is JSON
// text owned by the page until the next call.
extern "C" {

const char* hw_debug_state() {
  using namespace hw;
  Game* g = LiveGame();
  if (!g) return "null";
  return Reply(StateDump::Text(
      StateDump::Make(*g, &web->session->Content().Templates(), int(g->FrameCount()))));
}

const char* hw_debug_input() {
  using namespace hw;
  Game* g = LiveGame();
  if (!g) return "null";
  const InputState& in = g->Input();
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
      {"frames", g->FrameCount()},
      {"time", g->TimeExact()},
  };
  return Reply(j.dump());
}

// Writes through the game's own store, as the game's values do. 1 when the store took it.
int hw_debug_set_pref_int(const char* key, int value) {
  hw::Game* g = hw::LiveGame();
  return g && g->Prefs().SetInt(key, value) ? 1 : 0;
}

int hw_debug_set_pref_string(const char* key, const char* value) {
  hw::Game* g = hw::LiveGame();
  return g && g->Prefs().SetString(key, value) ? 1 : 0;
}

}  // extern "C"
