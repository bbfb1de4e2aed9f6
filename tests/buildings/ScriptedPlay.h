#pragma once
// A level played as a tester plays it: the shipped content, the player's store in a data
// directory (so a restart reads what the last run wrote), scripted pointer input from
// tests/scenarios/ at 60 frames per second routed through the interface, and the frame count
// at which each event of the script applies.
//
// Until trees and rocks can be cut, their yield is stood in for by LoadPieces: pieces made from
// the shipped piece templates and handed to the truck the way a producer hands them
// (TruckData.LoadBuildingMaterial, then AddUI).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "buildings/BuildingMaterial.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiRouting.h"
#include "truck/CarriageData.h"

namespace hw::test {

inline std::string ScenarioFile(const std::string& name) {
  return std::string(HW_FIXTURES_DIR) + "/../scenarios/" + name;
}

class ScriptedPlay {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  ScriptedPlay(const std::string& dataDir, const std::string& scene, const std::string& script) {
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
    game.Input().screenSize = {720, 1280};
    game.inputStep = [this](Game& g) {
      input.Apply(frame, g.Input());
      RouteUiInput(g);
    };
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

  // Stand-in loading: `count` pieces from `pieceTemplate` handed to the truck as one batch;
  // returns how many it took.
  int LoadPieces(const std::string& pieceTemplate, int count) {
    std::vector<std::string> errors;
    GameObject* shape = session->Content().Template(pieceTemplate, errors);
    CarriageData* truck = Truck();
    if (!shape || !truck) {
      ADD_FAILURE() << "no " << pieceTemplate << " or no truck";
      return 0;
    }
    int accepted = 0;
    for (int i = 0; i < count; ++i) {
      GameObject& piece =
          GetScene().Instantiate(*shape, truck->transform().Position(), glm::quat(1, 0, 0, 0));
      piece.SetActive(false);
      if (!truck->LoadBuildingMaterial(piece.GetComponent<BuildingMaterial>())) {
        GetScene().Destroy(piece);
        break;
      }
      ++accepted;
    }
    if (accepted > 0) truck->AddUI(accepted);
    return accepted;
  }

  std::unique_ptr<GameSession> session;
  InputScript input;
  int frame = 0;
};

}  // namespace hw::test
