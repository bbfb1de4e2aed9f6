#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"
#include "platform/engine/Game.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/DataDirectory.h"

#ifndef HW_DESIGNER
#define HW_DESIGNER 0
#endif

namespace hw {

// How a command wants its Game.
struct GameOptions {
  std::string contentDir = HW_CONTENT_DIR;
  std::string dataDir;     // --data-dir; empty: the player's data directory
  bool persistent = true;  // false: in-memory store and recorders (tests, `check`)
  unsigned seed = 1;       // --seed
  bool echoLog = true;     // the engine log goes to stderr as well
  bool designer =
      HW_DESIGNER;  // --designer: the level jump buttons show (build option HW_DESIGNER)
};

// A scene load that failed during play (Game::LoadScene, applied at the start of a frame).
struct SceneFailure {
  std::string scene;
  std::vector<std::string> errors;  // the loader's messages
  int64_t frame = 0;                // Game::FrameCount() of the frame it happened in
};

// The one set-up every command and test uses: a Game with its services, every component and
// asset class registered, the assets loaded, the scene source installed, and the interface's
// pointer router (RouteUiInput), so every input step's press and lift reach the interface.
//
// Services: with `persistent`, the SQLite preference store (its lines go to the game's log)
// and the analytics file in the data directory (the browser has neither; there, and when the
// directory cannot be used, the in-memory store, with a message in Warnings()), stored
// haptics; else the headless recorders. Random is seeded with `seed`.
//
// One writer per data folder: a persistent session holds the folder's lock (DataFolderLock)
// until it ends. A session that cannot write the folder (another haulwright holds it, or the
// folder or the store is read-only or full) opens the store read-only: it plays from the stored
// progress and saves nothing (no store write, no analytics), says so in Warnings() and the log,
// and shows "Progress is not being saved" as a toast in its first scene that has a toast
// manager. SavesProgress() tells which.
//
// `check` (ContentLoader::CheckAll) also runs the game's content-wide checks: every level list
// (LevelManager, SceneList) names at least one scene, and only scenes of the content; and each
// scene's handlers (buttons, input surfaces, any handler field) are fired once in a fresh copy
// of the scene after its first frame, in a new memory store: one that fails there is named. The
// firing runs only in a session that is not persistent and has no scene yet (as `check` makes
// it): it replaces the store and the scene.
//
// Nothing is read from disk on the frame path: Create reads every scene text of the content
// directory (DIR/scenes/*.json) and builds every template, so the scene source builds a scene
// from memory. A scene added to the directory later is not seen until the next start.
//
// A scene load during play that fails puts FailureScene in its place (the message on screen,
// the messages in the log) and is kept in LastSceneFailure() for the command to report.
class GameSession {
 public:
  // Null with `errors` when the assets are refused (every message, one per line).
  static std::unique_ptr<GameSession> Create(const GameOptions& options,
                                             std::vector<std::string>& errors);
  ~GameSession();  // the scene goes first, then the templates, then the Game

  Game& GetGame() { return *game_; }
  ContentLoader& Content() { return *content_; }
  const TypeRegistry& Types() const { return types_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }
  const GameOptions& Options() const { return options_; }
  // False when nothing of this session reaches the disk (see above).
  bool SavesProgress() const { return savesProgress_; }

  // True when the content directory had the scene `name` at start.
  bool HasScene(const std::string& name) const { return sceneTexts_.count(name) > 0; }
  // Makes a scene current now: a content scene by name, else a scene file by path. False with
  // the messages when it is refused (the current scene stays).
  bool StartScene(const std::string& nameOrFile, std::vector<std::string>& errors);
  // Builds a content scene from its text read at start; null with the messages.
  std::unique_ptr<Scene> BuildScene(const std::string& name, std::vector<std::string>& errors);

  // The last scene load of play that failed, or null.
  const SceneFailure* LastSceneFailure() const { return failure_.get(); }

 private:
  struct SceneText {
    std::string file;
    std::string text;
    std::string error;  // why it could not be read
  };

  GameSession() = default;
  void InstallServices();
  void Preload();
  std::unique_ptr<Scene> LoadDuringPlay(const std::string& name);
  void ShowNotice(Scene& scene);
  // content-wide checks (CheckAll)
  void CheckSceneLists(std::vector<std::string>& problems);
  void CheckHandlers(std::vector<std::string>& problems);

  GameOptions options_;
  std::unique_ptr<DataFolderLock> lock_;  // released after the Game (and its store) is gone
  std::unique_ptr<Game> game_;
  TypeRegistry types_;
  std::unique_ptr<ContentLoader> content_;
  std::vector<std::string> warnings_;
  std::map<std::string, SceneText> sceneTexts_;
  std::unique_ptr<SceneFailure> failure_;
  bool savesProgress_ = true;
  std::string notice_;  // for the player, once: why nothing is saved
};

}  // namespace hw
