#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"
#include "platform/engine/Game.h"
#include "platform/engine/TypeRegistry.h"

namespace hw {

// How a command wants its Game.
struct GameOptions {
  std::string contentDir = HW_CONTENT_DIR;
  std::string dataDir;     // --data-dir; empty: the player's data directory
  bool persistent = true;  // false: in-memory store and recorders (tests, `check`)
  unsigned seed = 1;       // --seed
  bool echoLog = true;     // the engine log goes to stderr as well
};

// The one set-up every command and test uses: a Game with its services, every component and
// asset class registered, the assets loaded and the scene source installed.
//
// Services: with `persistent`, the SQLite preference store and the analytics file in the data
// directory (when this build has them; otherwise, and when the directory cannot be used, the
// in-memory store, with a message in Warnings()), stored haptics; else the headless recorders.
// Random is seeded with `seed`.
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

  // True when the content directory has the scene `name`.
  bool HasScene(const std::string& name) const { return content_->HasScene(name); }
  // Makes a scene current now: a content scene by name, else a scene file by path. False with
  // the messages when it is refused (the current scene stays).
  bool StartScene(const std::string& nameOrFile, std::vector<std::string>& errors);

 private:
  GameSession() = default;
  void InstallServices();

  GameOptions options_;
  std::unique_ptr<Game> game_;
  TypeRegistry types_;
  std::unique_ptr<ContentLoader> content_;
  std::vector<std::string> warnings_;
};

}  // namespace hw
