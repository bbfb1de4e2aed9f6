#include "app/GameSession.h"

#include <cstdio>
#include <filesystem>

#include "app/FailureScene.h"
#include "app/GameTypes.h"
#include "core/Feedback.h"
#include "flow/Levels.h"
#include "flow/Screens.h"
#include "platform/animation/PlatformTypes.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Reflect.h"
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
  if (options.designer)
    s->game_->onSceneLoaded.push_back(
        [](Scene& scene) { GameplayPanel::SetDesignerMode(scene, true); });
  RegisterPlatformTypes(s->types_);
  RegisterGameTypes(s->types_);
  s->content_ = std::make_unique<ContentLoader>(*s->game_, s->types_, options.contentDir);
  if (!s->content_->LoadAssets(errors)) return nullptr;
  s->Preload();
  GameSession* session = s.get();
  s->content_->AddCheck([session](ContentLoader&, std::vector<std::string>& problems) {
    session->CheckSceneLists(problems);
    session->CheckHandlers(problems);
  });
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
  // Templates are built when a scene first needs them, from texts read now: a scene load
  // during play reads no file. A refused one is reported by the scene that uses it.
  content_->ReadTemplateTexts();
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
  // Loads are applied at the start of a frame, before the counter moves on: a count of 41 here
  // means frame 42. A later failure replaces this one.
  failure_ = std::make_unique<SceneFailure>(SceneFailure{name, errors, game_->FrameCount() + 1});
  return FailureScene::Build(*game_, name, errors);
}

void GameSession::InstallServices() {
  Game& g = *game_;
  if (!options_.persistent) return;  // the Game's own headless services
#ifndef __EMSCRIPTEN__
  std::string error;
  bool writable = true;
  std::string dir = DataDirectory::Prepare(options_.dataDir, &error, &writable);
  if (dir.empty()) {
    warnings_.push_back(error + "; progress is kept in memory only");
    savesProgress_ = false;
  } else {
    // One writer per folder: a second game on it would write back the values it read at its
    // start over the first one's progress.
    std::string readOnlyWhy, hint = "pass --data-dir DIR to play and save elsewhere";
    if (!writable) {
      readOnlyWhy = "the data directory " + dir + " cannot be written";
    } else {
      DataFolderLock::Attempt attempt = DataFolderLock::Take(dir);
      if (attempt.outcome == DataFolderLock::Outcome::Held)
        lock_ = std::move(attempt.lock);
      else if (attempt.outcome == DataFolderLock::Outcome::Busy) {
        readOnlyWhy = "another haulwright" +
                      (attempt.holder.empty() ? std::string() : " (" + attempt.holder + ")") +
                      " is playing on the data directory " + dir;
        hint = "close it to play and save here";
      } else
        readOnlyWhy = "the data directory " + dir + " cannot be locked (" +
                      DataDirectory::LockFile(dir) + ": " + attempt.error + ")";
    }
    std::string message;
    SqlitePrefStore::Options storeOptions;
    storeOptions.log = [&g](const std::string& line) { g.GetLog().Line(line); };
    storeOptions.readOnly = !readOnlyWhy.empty();
    auto store = SqlitePrefStore::Open(DataDirectory::PrefsFile(dir), &message, storeOptions);
    if (!message.empty()) warnings_.push_back(message);
    if (!readOnlyWhy.empty())
      warnings_.push_back(readOnlyWhy + ": this session plays from the progress stored there (" +
                          (store ? "read-only" : "none could be read") +
                          ") and saves nothing, neither progress nor settings; " + hint);
    savesProgress_ = store && !store->ReadOnly();
    if (store)
      g.SetPrefs(std::move(store));
    else
      warnings_.push_back("progress is kept in memory only");
    if (savesProgress_)
      g.SetAnalytics(
          std::make_unique<FileAnalytics>(DataDirectory::AnalyticsFile(dir), g.GetLog()));
  }
  if (!savesProgress_) {
    notice_ = "Progress is not being saved";
    g.onSceneLoaded.push_back([this](Scene& scene) { ShowNotice(scene); });
  }
#else
  warnings_.push_back("this build has no preference store on disk; progress is kept in memory");
#endif
  g.SetHaptics(std::make_unique<StoredHaptics>(g.Prefs()));
  for (const std::string& w : warnings_) g.GetLog().Line(w);
}

void GameSession::ShowNotice(Scene&) {
  if (notice_.empty() || !ToastManager::Instance()) return;
  ToastManager::Show(notice_);
  notice_.clear();
}

// --- content-wide checks ----------------------------------------------------------------

namespace {
// What is wrong with a level list, one line per problem, each starting with `where`.
void CheckLevelList(const std::vector<std::string>& scenes, const std::string& where,
                    const GameSession& session, const std::string& sceneDir,
                    std::vector<std::string>& problems) {
  if (scenes.empty())
    problems.push_back(where + ": empty: the levels need at least one scene to play");
  for (size_t i = 0; i < scenes.size(); ++i)
    if (!session.HasScene(scenes[i]))
      problems.push_back(where + "[" + std::to_string(i) + "]: no scene '" + scenes[i] + "' in " +
                         sceneDir);
}
}  // namespace

void GameSession::CheckSceneLists(std::vector<std::string>& problems) {
  const std::string sceneDir = content_->ContentDir() + "/scenes";
  for (const auto& [assetName, asset] : game_->Assets().All())
    if (auto* list = dynamic_cast<SceneList*>(asset.get()))
      CheckLevelList(list->scenes, "asset " + list->Name() + ": SceneList.scenes", *this, sceneDir,
                     problems);
  for (const auto& [name, text] : sceneTexts_) {
    std::vector<std::string> ignored;  // a scene that does not build is reported by CheckAll
    std::unique_ptr<Scene> scene = BuildScene(name, ignored);
    if (!scene) continue;
    for (LevelManager* manager : scene->FindObjectsOfType<LevelManager>(true)) {
      if (manager->sceneList) continue;  // the asset's list, checked above
      CheckLevelList(manager->allScenes,
                     text.file + ": " + manager->gameObject().Path() + ": LevelManager.allScenes",
                     *this, sceneDir, problems);
    }
  }
}

namespace {
struct WiredHandler {
  Ref<Component> owner;
  std::string where;  // "OBJECT PATH: Type.field"
  HandlerRef handler;
};

std::vector<WiredHandler> HandlersOf(Scene& scene) {
  std::vector<WiredHandler> wired;
  std::vector<Transform*> roots = scene.Roots();
  for (Transform* root : roots)
    VisitHandlers(root->gameObject(), [&](Component& owner, const std::string& field,
                                          HandlerRef& handler) {
      if (!handler) return;
      wired.push_back(
          {&owner, owner.gameObject().Path() + ": " + owner.Type().name + "." + field, handler});
    });
  return wired;
}
}  // namespace

void GameSession::CheckHandlers(std::vector<std::string>& problems) {
  // Only where nothing is at stake: firing replaces the store and the scene.
  if (options_.persistent || game_->ActiveScene()) return;
  Game& g = *game_;
  constexpr float kFrame = 1.0f / 60.0f;
  // Fires the handlers `which` selects (by their place in HandlersOf) in a fresh copy of the
  // scene, after its first frame, inside a frame's input step as a tap would; the failures by
  // place and message.
  auto fire = [&](const std::string& name, const std::function<bool(size_t)>& which,
                  std::vector<std::pair<size_t, std::string>>& failures,
                  std::vector<WiredHandler>* seen) {
    std::vector<std::string> ignored;
    std::unique_ptr<Scene> scene = BuildScene(name, ignored);
    if (!scene) return;
    g.SetPrefs(std::make_unique<MemoryPrefStore>());  // each run from a new player's store
    g.SetScene(std::move(scene));
    g.Frame(kFrame);
    g.CancelSceneLoad();
    std::vector<WiredHandler> wired = HandlersOf(*g.ActiveScene());
    g.inputStep = [&](Game&) {
      for (size_t i = 0; i < wired.size(); ++i) {
        if (!which(i)) continue;
        try {
          wired[i].handler();
        } catch (const std::exception& e) {
          failures.emplace_back(i, e.what());
        } catch (...) {
          failures.emplace_back(i, "unknown exception");
        }
      }
    };
    g.Frame(kFrame);
    g.inputStep = nullptr;
    g.CancelSceneLoad();
    if (seen) *seen = std::move(wired);
  };
  for (const auto& [name, text] : sceneTexts_) {
    std::vector<std::pair<size_t, std::string>> together;
    std::vector<WiredHandler> wired;
    fire(
        name, [](size_t) { return true; }, together, &wired);
    for (const auto& [index, what] : together) {
      // One that fails only after the others ran depends on them; it is named when it fails
      // on its own too.
      std::vector<std::pair<size_t, std::string>> alone;
      fire(
          name, [index = index](size_t i) { return i == index; }, alone, nullptr);
      if (alone.empty()) continue;
      problems.push_back(text.file + ": " + wired[index].where + ": '" +
                         wired[index].handler.target +
                         "' fails in the freshly loaded scene: " + alone.front().second);
    }
  }
  if (g.ActiveScene()) g.NewScene("");
}

GameSession::~GameSession() {
  if (!game_) return;
  // Scene components may look at templates while they end; the analytics sink writes to the
  // log: both go while what they use is still there.
  if (game_->ActiveScene()) game_->NewScene("");
  content_.reset();
  // The recorders push out the file sink and the stored haptics, so neither depends on the order
  // in which the Game destroys its own members.
  game_->SetAnalytics(std::make_unique<RecordingAnalytics>());
  game_->SetHaptics(std::make_unique<RecordingHaptics>());
  // Done by hand because members are destroyed in reverse order, which would end types_ before the
  // Game.
  game_.reset();
}

bool GameSession::StartScene(const std::string& nameOrFile, std::vector<std::string>& errors) {
  std::unique_ptr<Scene> scene;
  // A content scene wins over a file of the same name.
  if (HasScene(nameOrFile)) {
    scene = BuildScene(nameOrFile, errors);
  } else {
    // With an error code the test does not throw; a path that cannot be examined is reported as no
    // such file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(nameOrFile, ec)) {
      errors.push_back("no scene '" + nameOrFile + "' in " + content_->ContentDir() +
                       "/scenes and no such file");
      return false;
    }
    scene = content_->BuildSceneFile(nameOrFile, errors);
  }
  // The new scene is complete before SetScene is called, which is why a refusal leaves the current
  // one running. It is not recorded in LastSceneFailure().
  if (!scene) return false;
  game_->SetScene(std::move(scene));
  return true;
}

}  // namespace hw
