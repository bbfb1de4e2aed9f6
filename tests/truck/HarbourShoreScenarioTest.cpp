// tests/scenarios/harbour_shore.jsonl through the haulwright executable and the shipped content:
// in harbour the truck is driven straight at the sea for three seconds, then at 45 degrees to the
// shore for a second and a half. It stops at the shore and slides along it, never on the water.
#include "support/ScenarioRun.h"

namespace hw {
namespace {

class HarbourShoreScenario : public test::ScenarioRun {
 protected:
  Json Run(int frames) {
    return RunScene("harbour", frames, "harbour_shore.jsonl", "data" + std::to_string(frames));
  }
  static float X(const Json& dump, const std::string& path) {
    return Object(dump, path)["position"][0].get<float>();
  }
  static float Z(const Json& dump, const std::string& path) {
    return Object(dump, path)["position"][2].get<float>();
  }
};

TEST_F(HarbourShoreScenario, TheTruckStopsAtTheShoreAndSlidesAlongIt) {
  constexpr float kShore = 23.5f;  // the body's edge on the beach; the water begins at 24.5
  const Json start = Run(1);
  const Json pushed = Run(220);  // three seconds of driving east
  const Json slid = Run(330);    // the slide, and a third of a second after the finger lifted
  ASSERT_TRUE(start.is_object() && pushed.is_object() && slid.is_object());

  EXPECT_LT(X(start, "Truck/Body"), 10.0f);
  EXPECT_NEAR(X(pushed, "Truck/Body"), kShore, 1e-3f) << "it reached the shore and stopped";
  EXPECT_NEAR(X(slid, "Truck/Body"), kShore, 1e-3f) << "still on the beach";
  EXPECT_GT(Z(slid, "Truck/Body") - Z(pushed, "Truck/Body"), 5.0f) << "it slid north along it";
  EXPECT_FALSE(Object(slid, "Truck")["components"]["CarriageData"]["IsMoving"].get<bool>());
  for (const Json* dump : {&pushed, &slid})
    for (const char* trailer : {"Truck/Trailer1", "Truck/Trailer1/Trailer2"})
      EXPECT_LT(X(*dump, trailer), 26.0f) << trailer << " follows on the beach";
}

}  // namespace
}  // namespace hw
