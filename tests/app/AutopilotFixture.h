#pragma once
// The shipped game in process for the autopilot's tests: a session on the shipped content with
// an in-memory store, frames of 1/60 s, and pieces handed to the truck the way a producer
// hands them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/BuildingMaterial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/ShippedSession.h"
#include "truck/Cargo.h"

namespace hw::test {

class ShippedGame {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  ShippedGame() : session(ShippedSession()) {}
  ~ShippedGame() {
    if (session) session->GetGame().inputStep = nullptr;
  }

  bool Start(const std::string& scene) {
    std::vector<std::string> errors;
    if (session && session->StartScene(scene, errors)) return true;
    ADD_FAILURE() << scene << ": " << ::testing::PrintToString(errors);
    return false;
  }
  Game& GetGame() { return session->GetGame(); }
  Scene& GetScene() { return *session->GetGame().ActiveScene(); }
  CarriageData* Truck() { return GetScene().FindObjectOfType<CarriageData>(); }

  // Frames until `done()` or `seconds` of game time; false when the time ran out.
  template <class F>
  bool RunUntil(F&& done, double seconds) {
    const double end = GetGame().TimeExact() + seconds;
    while (!done()) {
      if (GetGame().TimeExact() >= end) return false;
      GetGame().Frame(kFrame);
    }
    return true;
  }

  // `count` pieces of `pieceTemplate` handed to the truck as one batch; how many it took.
  int LoadPieces(const std::string& pieceTemplate, int count) {
    std::vector<std::string> errors;
    GameObject* shape = session->Content().Template(pieceTemplate, errors);
    CarriageData* truck = Truck();
    if (!shape || !truck) return 0;
    BuildingMaterial* piece = shape->GetComponent<BuildingMaterial>();
    return piece ? truck->LoadPieces(*piece, count, truck->transform().Position(), nullptr) : 0;
  }

  std::unique_ptr<GameSession> session;
};

}  // namespace hw::test
