#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hw {

class Game;
class GameSession;

// `--watch`: the content folder's files are watched while the game runs, and a change reloads
// the level with the new scene, templates and assets, keeping the player's store. The browser
// build has none of it.
//
// The files are DIR/assets.json, DIR/assets/*.json, DIR/templates/*.json and
// DIR/scenes/*.json; a change is a new, changed (time or size) or removed file. Polling is
// cheap and bounded: the folder is read at most every `pollSeconds` of real time.
//
// A reload first builds the new content and the running scene in a session of its own, with an
// in-memory store: when anything is refused, the running session stays as it was, and the
// messages (file, object, field) go to the log and to the screen (a toast, shown again every
// few seconds until the files load). When it loads, the running session is replaced by a new
// one on the same options (store folder, seed) whose store holds every key of the old one, and
// the same scene starts again.
class ContentWatch {
 public:
  explicit ContentWatch(std::string contentDir, double pollSeconds = 0.5);

  // True once a watched file changed since the last reload (or the start). Reads the folder at
  // most every pollSeconds.
  bool Poll();
  // What changed, relative to the content folder ("scenes/clearing.json").
  const std::vector<std::string>& Changes() const { return changes_; }

  // Replaces `session` by one on the current files and starts its scene `scene` (the running
  // one by default; the one that failed to load, when one did). False with the messages when
  // the new content is refused: `session` is untouched. Either way the changes are taken as
  // seen. `beforeSwap` runs once the new content has loaded, just before the old session ends.
  bool Reload(std::unique_ptr<GameSession>& session, std::vector<std::string>& errors,
              const std::string& scene = "", const std::function<void()>& beforeSwap = {});

  // Every frame: while the last reload was refused, its first message stays on screen.
  void Frame(Game& game);
  bool Refused() const { return !refusal_.empty(); }

 private:
  struct Stamp {
    int64_t time = 0;
    uintmax_t size = 0;
    bool operator!=(const Stamp& o) const { return time != o.time || size != o.size; }
  };
  std::map<std::string, Stamp> Scan() const;

  std::string dir_;
  std::chrono::duration<double> every_;
  std::chrono::steady_clock::time_point nextScan_{};
  std::map<std::string, Stamp> seen_;
  std::vector<std::string> changes_;
  std::string refusal_;  // the first message of a refused reload, for the screen
  std::chrono::steady_clock::time_point nextToast_{};
};

// The headless run of `--watch`: plays `scene` (or the boot scene) for `frames` frames (-1:
// until interrupted) in real time, reloading as the files change. 0, or 1 when the first scene
// does not start.
int RunWatchedHeadless(std::unique_ptr<GameSession>& session, const std::string& scene, int frames);
// The same in the game window of `width` x `height`, driven by the device (the pointer, the
// keys, a gamepad). The window opens again on the new session after a reload. 1 as well when
// the window does not open. Only in a build with the front end.
int RunWatchedWindow(std::unique_ptr<GameSession>& session, const std::string& scene, int frames,
                     int width, int height);

}  // namespace hw
