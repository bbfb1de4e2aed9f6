// The browser page's entry point (the `web` preset): the game with the browser's services, the
// browser's device, then the first scene at the page's screen size, the game's frame loop
// (PlayLoop, on the browser's frame callback) with the keyboard and gamepads as the pointer
// (DrivingControls), a recording of the input when the address asks for one (?record: the
// page's "Save recording" button downloads it as `haulwright run --input` reads it), and the
// functions behind the page's debug hook (haulwrightDebug, which the page installs only for
// its test; see frontend/web/shell.html), which read the same dump the scenario runner writes.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/DrivingControls.h"
#include "app/GameSession.h"
#include "app/InputRecorder.h"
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
  DrivingControls controls;
  std::unique_ptr<InputRecorder> recorder;  // ?record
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
  options.designer = false;    // a player's page never offers the level jumps, whatever the build
  std::vector<std::string> errors;
  web->session = GameSession::Create(options, errors);
  if (!web->session) {
    errors.push_back("the page's content is refused");
    return Fail(errors);
  }
  GameSession& session = *web->session;
  Game& game = session.GetGame();
  InstallServices(game);
  if (!frontend::Init(game, frontend::DeviceOptions{})) return Fail({});
  // the first scene measures the pad and the drag on the page's own screen
  game.Input().screenSize = frontend::FramebufferSize();
  const std::string first = FirstScene(session.Content(), game.GetLog());
  if (!session.StartScene(first, errors)) return Fail(errors);

  LoopOptions loop;
  loop.device = true;
  loop.frameTime = 0.0f;  // the real clock
  if (frontend::AddressFlag("record")) {
    // a replay's frames last 1/60 s: so do these, at most 60 a second
    loop.frameTime = 1.0f / 60.0f;
    frontend::SetFrameCap(60);
    web->recorder = std::make_unique<InputRecorder>();
    InputRecorder::Session s;
    s.scene = first;
    s.seed = options.seed;
    s.screen = game.Input().screenSize;
    s.version = HW_VERSION;
    web->recorder->Begin(s);
    frontend::OfferRecording();
  }
  // the device's input with the keys and pads as the pointer, counted as the engine sees it
  loop.input = [](Game& g, int frame) {
    web->controls.Frame(g, [](InputState& in) { frontend::FillInput(in); });
    const InputState& in = g.Input();
    if (web->recorder) web->recorder->Frame(frame, in);
    InputSeen& seen = web->input;
    if (in.pointerPressed) ++seen.presses, seen.lastPress = in.pointerPosition;
    if (in.pointerReleased) ++seen.releases, seen.lastRelease = in.pointerPosition;
    if (in.pointerDown) ++seen.framesDown;
  };
  web->loop = std::make_unique<PlayLoop>(game, loop);
  return web->loop->Run() == 0 ? 0 : Fail({});
}

// Exported by name in frontend/web/CMakeLists.txt. Every answer is text owned by the page until
// the next call.
extern "C" {

// The recording so far as an input script, or an empty text when the page records nothing.
const char* hw_recording_text() {
  using namespace hw;
  if (!web || !web->recorder || !web->loop) return "";
  return Reply(web->recorder->Script(web->loop->FramesRun()));
}

// the page's debug hook: JSON texts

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
