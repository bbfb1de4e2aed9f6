#include "app/GameSession.h"

#include <cstdio>
#include <filesystem>

#include "app/FailureScene.h"
#include "app/GameTypes.h"
#include "platform/animation/PlatformTypes.h"
#include "platform/engine/Scene.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/FileAnalytics.h"
#include "platform/services/HeadlessServices.h"
#include "platform/services/StoredHaptics.h"
#include "platform/services/TextFile.h"
#include "platform/ui/UiRouting.h"
#ifndef __EMSCRIPTEN__  // the page keeps its store on the page's storage (WebMain)
#include "platform/services/SqlitePrefStore.h"
#endif

namespace hw {

namespace {
// The engine log of a command: lines to stderr, nothing kept.
class ConsoleLog : public Log {
 public:
  explicit ConsoleLog(bool echo) : echo_(echo) {}
  void Line(const std::string& line) override {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
  }

 private:
  bool echo_;
};
}  // namespace

std::unique_ptr<GameSession> GameSession::Create(const GameOptions& options,
                                                 std::vector<std::string>& errors) {
  std::unique_ptr<GameSession> s(new GameSession());
  s->options_ = options;
  s->game_ = std::make_unique<Game>();
  s->game_->SetLog(std::make_unique<ConsoleLog>(options.echoLog));
  s->game_->SetRandom(std::make_unique<SeededRandom>(options.seed));
  s->InstallServices();
  s->game_->SetPointerRouter(RouteUiInput);
  RegisterPlatformTypes(s->types_);
  RegisterGameTypes(s->types_);
  s->content_ = std::make_unique<ContentLoader>(*s->game_, s->types_, options.contentDir);
  if (!s->content_->LoadAssets(errors)) return nullptr;
  s->Preload();
  GameSession* session = s.get();
  s->game_->SetSceneSource(
      [session](Game&, const std::string& name) { return session->LoadDuringPlay(name); });
  return s;
}

void GameSession::Preload() {
  for (const std::string& name : content_->SceneNames()) {
    SceneText& scene = sceneTexts_[name];
    scene.file = content_->ContentDir() + "/scenes/" + name + ".json";
    if (!TextFile::Read(scene.file, scene.text, scene.error)) scene.text.clear();
  }
  // A template that is refused here is read again, and reported, by the scene that uses it.
  std::vector<std::string> ignored;
  for (const std::string& name : content_->TemplateNames()) content_->Template(name, ignored);
}

std::unique_ptr<Scene> GameSession::BuildScene(const std::string& name,
                                               std::vector<std::string>& errors) {
  auto it = sceneTexts_.find(name);
  if (it == sceneTexts_.end()) {
    errors.push_back("no scene '" + name + "' in " + content_->ContentDir() +
                     "/scenes (the scenes are read when the game starts)");
    return nullptr;
  }
  const SceneText& scene = it->second;
  if (!scene.error.empty()) {
    errors.push_back(scene.file + ": cannot be read: " + scene.error);
    return nullptr;
  }
  return content_->BuildSceneText(scene.text, scene.file, name, errors);
}

std::unique_ptr<Scene> GameSession::LoadDuringPlay(const std::string& name) {
  std::vector<std::string> errors;
  std::unique_ptr<Scene> scene = BuildScene(name, errors);
  if (scene) return scene;
  Log& log = game_->GetLog();
  log.Line("the scene '" + name + "' could not be loaded:");
  for (const std::string& e : errors) log.Line("  " + e);
  failure_ = std::make_unique<SceneFailure>(SceneFailure{name, errors, game_->FrameCount() + 1});
  return FailureScene::Build(*game_, name, errors);
}

void GameSession::InstallServices() {
  Game& g = *game_;
  if (!options_.persistent) return;  // the Game's own headless services
#ifndef __EMSCRIPTEN__
  std::string error;
  std::string dir = DataDirectory::Prepare(options_.dataDir, &error);
  if (dir.empty()) {
    warnings_.push_back(error + "; progress is kept in memory only");
  } else {
    std::string message;
    SqlitePrefStore::Options storeOptions;
    storeOptions.log = [&g](const std::string& line) { g.GetLog().Line(line); };
    auto store = SqlitePrefStore::Open(DataDirectory::PrefsFile(dir), &message, storeOptions);
    if (!message.empty()) warnings_.push_back(message);
    if (store)
      g.SetPrefs(std::move(store));
    else
      warnings_.push_back("progress is kept in memory only");
    g.SetAnalytics(std::make_unique<FileAnalytics>(DataDirectory::AnalyticsFile(dir), g.GetLog()));
  }
#else
  warnings_.push_back("this build has no preference store on disk; progress is kept in memory");
#endif
  g.SetHaptics(std::make_unique<StoredHaptics>(g.Prefs()));
  for (const std::string& w : warnings_) g.GetLog().Line(w);
}

GameSession::~GameSession() {
  if (!game_) return;
  // Scene components may look at templates while they end; the analytics sink writes to the
  // log: both go while what they use is still there.
  if (game_->ActiveScene()) game_->NewScene("");
  content_.reset();
  game_->SetAnalytics(std::make_unique<RecordingAnalytics>());
  game_->SetHaptics(std::make_unique<RecordingHaptics>());
  game_.reset();
}

bool GameSession::StartScene(const std::string& nameOrFile, std::vector<std::string>& errors) {
  std::unique_ptr<Scene> scene;
  if (HasScene(nameOrFile)) {
    scene = BuildScene(nameOrFile, errors);
  } else {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(nameOrFile, ec)) {
      errors.push_back("no scene '" + nameOrFile + "' in " + content_->ContentDir() +
                       "/scenes and no such file");
      return false;
    }
    scene = content_->BuildSceneFile(nameOrFile, errors);
  }
  if (!scene) return false;
  game_->SetScene(std::move(scene));
  return true;
}

}  // namespace hw
