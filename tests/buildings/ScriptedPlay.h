#pragma once
// A level played as a tester plays it: the shipped content, the player's store in a data
// directory (so a restart reads what the last run wrote), scripted pointer input from
// tests/scenarios/ at 60 frames per second routed through the interface, and the frame count
// at which each event of the script applies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "platform/engine/Scene.h"
#include "truck/Cargo.h"

namespace hw::test {

inline std::string ScenarioFile(const std::string& name) {
  return std::string(HW_FIXTURES_DIR) + "/../scenarios/" + name;
}

class ScriptedPlay {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  // `stored`: integers in the store before the scene starts (what earlier sessions left).
  ScriptedPlay(const std::string& dataDir, const std::string& scene, const std::string& script,
               const std::vector<std::pair<std::string, int>>& stored = {}) {
    GameOptions options;
    options.dataDir = dataDir;
    options.persistent = true;
    options.echoLog = false;
    std::vector<std::string> errors;
    session = GameSession::Create(options, errors);
    if (!session) {
      ADD_FAILURE() << (errors.empty() ? "no session" : errors.front());
      return;
    }
    if (!script.empty() && !input.Load(ScenarioFile(script), errors)) {
      ADD_FAILURE() << (errors.empty() ? script : errors.front());
      return;
    }
    Game& game = session->GetGame();
    for (const auto& [key, value] : stored) game.Prefs().SetInt(key, value);
    game.Input().screenSize = {720, 1280};
    game.inputStep = [this](Game& g) { input.Apply(frame, g.Input()); };
    if (!session->StartScene(scene, errors)) ADD_FAILURE() << errors.front();
  }
  ~ScriptedPlay() {
    if (session) session->GetGame().inputStep = nullptr;
  }

  bool Ok() const { return session && session->GetGame().ActiveScene(); }
  Game& GetGame() { return session->GetGame(); }
  Scene& GetScene() { return *session->GetGame().ActiveScene(); }
  PrefStore& Prefs() { return session->GetGame().Prefs(); }
  CarriageData* Truck() { return GetScene().FindObjectOfType<CarriageData>(); }
  GameObject* Find(const std::string& path) { return GetScene().Find(path); }

  // Runs frames until the frame count reaches `to`.
  void RunTo(int to) {
    for (; frame < to; ++frame) session->GetGame().Frame(kDt);
  }
  // Frames until `done()` (true) or `limit` more frames (false).
  template <class F>
  bool RunUntil(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      session->GetGame().Frame(kDt);
      ++frame;
    }
    return done();
  }
  int Frame() const { return frame; }

  std::unique_ptr<GameSession> session;
  InputScript input;
  int frame = 0;
};

}  // namespace hw::test
