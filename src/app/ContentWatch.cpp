#include "app/ContentWatch.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>

#include "app/DrivingControls.h"
#include "app/GameSession.h"
#include "app/PlayLoop.h"
#include "core/Feedback.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"

#if HW_HAS_FRONTEND
#include "frontend/Frontend.h"
#endif

namespace hw {

namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBootScene = "boot";
constexpr double kToastEvery = 3.0;  // seconds of real time between two showings of a refusal
constexpr size_t kToastLength = 140;

// A store's keys and values, to carry into the next session.
struct StoreCopy {
  std::map<std::string, int> ints;
  std::map<std::string, std::string> texts;
};

StoreCopy CopyStore(Game& game) {
  StoreCopy copy;
  const PrefStore& store = game.Prefs();
  for (const std::string& key : store.Keys()) {
    if (store.HoldsInt(key))
      copy.ints[key] = store.GetInt(key);
    else
      copy.texts[key] = store.GetString(key);
  }
  return copy;
}

void PasteStore(const StoreCopy& copy, Game& game) {
  PrefStore& store = game.Prefs();
  for (const auto& [key, value] : copy.ints)
    if (!store.HasKey(key) || store.GetInt(key) != value) store.SetInt(key, value);
  for (const auto& [key, value] : copy.texts)
    if (!store.HasKey(key) || store.GetString(key) != value) store.SetString(key, value);
}

std::string SceneToRestart(GameSession& session, const std::string& asked) {
  if (!asked.empty()) return asked;
  // a level that could not be loaded during play is tried again, not the failure's screen
  if (const SceneFailure* f = session.LastSceneFailure()) return f->scene;
  if (Scene* s = session.GetGame().ActiveScene()) return s->Name();
  return kBootScene;
}
}  // namespace

ContentWatch::ContentWatch(std::string contentDir, double pollSeconds)
    : dir_(std::move(contentDir)), every_(pollSeconds) {
  seen_ = Scan();
  nextScan_ = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(every_);
}

std::map<std::string, ContentWatch::Stamp> ContentWatch::Scan() const {
  std::map<std::string, Stamp> files;
  auto add = [&](const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    Stamp s;
    s.time = static_cast<int64_t>(fs::last_write_time(path, ec).time_since_epoch().count());
    s.size = fs::file_size(path, ec);
    files[fs::relative(path, dir_, ec).generic_string()] = s;
  };
  add(fs::path(dir_) / "assets.json");
  for (const char* folder : {"assets", "templates", "scenes"}) {
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(dir_) / folder, ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().extension() == ".json") add(it->path());
  }
  return files;
}

bool ContentWatch::Poll() {
  if (!changes_.empty()) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextScan_) return false;
  nextScan_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(every_);
  const std::map<std::string, Stamp> files = Scan();
  for (const auto& [name, stamp] : files) {
    auto it = seen_.find(name);
    if (it == seen_.end() || it->second != stamp) changes_.push_back(name);
  }
  for (const auto& [name, stamp] : seen_)
    if (!files.count(name)) changes_.push_back(name);
  seen_ = files;
  return !changes_.empty();
}

bool ContentWatch::Reload(std::unique_ptr<GameSession>& session, std::vector<std::string>& errors,
                          const std::string& scene, const std::function<void()>& beforeSwap) {
  const std::vector<std::string> changes = std::move(changes_);
  changes_.clear();
  const GameOptions options = session->Options();
  const std::string name = SceneToRestart(*session, scene);
  Log& log = session->GetGame().GetLog();

  // the new content, tried on its own first
  GameOptions trial = options;
  trial.persistent = false;
  trial.echoLog = false;
  bool loads = false;
  {
    auto tried = GameSession::Create(trial, errors);
    if (tried) loads = tried->StartScene(name, errors);
    // the changed files the running scene does not use are tried too: the next level
    // would meet them
    for (const std::string& c : changes) {
      if (!tried || !loads) break;
      const fs::path file(c);
      const std::string stem = file.stem().string();
      const std::string folder = file.parent_path().generic_string();
      if (folder == "templates" && fs::exists(fs::path(dir_) / c))
        loads = tried->Content().Template(stem, errors) != nullptr;
      else if (folder == "scenes" && stem != name && fs::exists(fs::path(dir_) / c))
        loads = tried->Content().BuildSceneFile((fs::path(dir_) / c).string(), errors) != nullptr;
    }
    if (tried && loads) {
      tried->GetGame().Frame(kFrame);
      if (const SceneFailure* f = tried->LastSceneFailure()) {
        loads = false;
        errors.insert(errors.end(), f->errors.begin(), f->errors.end());
      }
    }
  }
  if (!loads) {
    if (errors.empty()) errors.push_back("the content could not be loaded");
    log.Line("watch: the changed content is refused; the running level stays as it was:");
    for (const std::string& e : errors) log.Line("  " + e);
    refusal_ = errors.front();
    nextToast_ = {};
    return false;
  }

  // the store goes with the player into the new session; the old one lets go of the folder
  const StoreCopy store = CopyStore(session->GetGame());
  if (beforeSwap) beforeSwap();
  session.reset();
  session = GameSession::Create(options, errors);
  if (!session) {
    // the files changed again under the reload: the player's folder is still theirs
    GameOptions fallback = options;
    fallback.persistent = false;
    std::vector<std::string> more;
    session = GameSession::Create(fallback, more);
    if (!session) return false;
  }
  PasteStore(store, session->GetGame());
  refusal_.clear();
  if (!session->StartScene(name, errors)) return false;
  session->GetGame().GetLog().Line("watch: reloaded the content; scene " + name + " started again");
  return true;
}

void ContentWatch::Frame(Game& game) {
  if (refusal_.empty() || !ToastManager::Instance()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextToast_) return;
  nextToast_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(kToastEvery));
  // the file named from the content folder, so the object and the field fit on the screen
  std::string message = refusal_;
  const std::string prefix = dir_ + "/";
  if (message.compare(0, prefix.size(), prefix) == 0) message = message.substr(prefix.size());
  std::string text = "Content refused: " + message;
  if (text.size() > kToastLength) text = text.substr(0, kToastLength - 3) + "...";
  (void)game;
  ToastManager::Show(text);
}

namespace {
// One stretch of play on `session` until the frames are run or the watch has a change; the
// frames run in it.
int PlayStretch(GameSession& session, ContentWatch& watch, int frames, bool device,
                DrivingControls* controls) {
  LoopOptions o;
  o.device = device;
  o.frames = frames;
  o.frameTime = kFrame;
  o.keepRealTime = !device;
  if (device) {
    o.frameTime = 0.0f;  // the real clock paces a window
#if HW_HAS_FRONTEND
    o.input = [controls](Game& g, int) {
      controls->Frame(g, [](InputState& in) { frontend::FillInput(in); });
    };
#else
    (void)controls;
#endif
  }
  // a level that fails to load during play shows its failure until the files change
  o.finished = [&](Game& g) {
    watch.Frame(g);
    return watch.Poll();
  };
  PlayLoop loop(session.GetGame(), o);
  loop.Run();
  return loop.FramesRun();
}

// The run's own line; the refusal's messages are on the game's log.
void Report(bool loaded) {
  std::printf(loaded ? "watch: reloaded\n" : "watch: refused; the level plays on as it was\n");
  std::fflush(stdout);
}

bool StartFirst(GameSession& session, const std::string& scene) {
  std::vector<std::string> errors;
  if (session.StartScene(scene.empty() ? kBootScene : scene, errors)) return true;
  for (const std::string& e : errors) std::cerr << e << "\n";
  return false;
}

// The stretches of a watched run, on the device or not, and the reloads between them.
int Watched(std::unique_ptr<GameSession>& session, const std::string& scene, int frames,
            bool device, std::function<bool(GameSession&)> open, std::function<void()> close) {
  if (!open(*session)) return 1;
  if (!StartFirst(*session, scene)) {
    close();
    return 1;
  }
  ContentWatch watch(session->Content().ContentDir());
  std::printf("watch: %s: a change to its scenes, templates or assets reloads the level\n",
              session->Content().ContentDir().c_str());
  std::fflush(stdout);
  DrivingControls controls;
  int left = frames;
  for (;;) {
    const int ran = PlayStretch(*session, watch, left, device, &controls);
    if (left >= 0) {
      left -= ran;
      if (left <= 0) break;
    }
    if (!watch.Poll()) break;  // the device closed
    std::string changed;
    for (const std::string& c : watch.Changes()) changed += (changed.empty() ? "" : ", ") + c;
    std::printf("watch: changed: %s\n", changed.c_str());
    std::vector<std::string> errors;
    bool closed = false;
    // the window goes with the game it was opened for: it closes before that game ends
    const bool loaded = watch.Reload(session, errors, "", [&] {
      if (device) close();
      closed = device;
    });
    Report(loaded);
    if (!session) return 1;
    if (closed && !open(*session)) return 1;
  }
  close();
  return 0;
}
}  // namespace

int RunWatchedHeadless(std::unique_ptr<GameSession>& session, const std::string& scene,
                       int frames) {
  return Watched(
      session, scene, frames, false, [](GameSession&) { return true; }, [] {});
}

int RunWatchedWindow(std::unique_ptr<GameSession>& session, const std::string& scene, int frames,
                     int width, int height) {
#if HW_HAS_FRONTEND
  bool open = false;
  return Watched(
      session, scene, frames, true,
      [&](GameSession& s) {
        frontend::DeviceOptions device;
        device.width = width;
        device.height = height;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        device.offscreen = driver && std::string(driver) == "offscreen";
        open = frontend::Init(s.GetGame(), device);
        if (open) s.GetGame().Input().screenSize = frontend::FramebufferSize();
        return open;
      },
      [&] {
        if (open) frontend::Shutdown();
        open = false;
      });
#else
  (void)session;
  (void)scene;
  (void)frames;
  (void)width;
  (void)height;
  std::cerr << "haulwright: --watch: this build has no window\n";
  return 1;
#endif
}

}  // namespace hw
