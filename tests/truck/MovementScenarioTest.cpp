// The truck's movement through the haulwright executable and the shipped content, as a tester
// runs it. tests/scenarios/drive_circle.jsonl: a tap to start, then one finger circling for four
// seconds in clearing. tests/scenarios/harbour_shore.jsonl: in harbour the truck is driven straight
// at the sea for three seconds, then at 45 degrees to the shore for a second and a half; it stops
// at the shore and slides along it, never on the water.
#include <cmath>

#include "support/ScenarioRun.h"

namespace hw {
namespace {

class DriveCircleScenario : public test::ScenarioRun {
 protected:
  // clearing for `frames` frames with the script, each run in a store of its own
  Json Run(int frames) {
    return RunScene("clearing", frames, "drive_circle.jsonl", "data" + std::to_string(frames));
  }
  // The number of values written as not-a-number or infinite (the dump writes them as text).
  static int NonFinite(const Json& j) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      return s == "nan" || s == "inf" || s == "-inf";
    }
    int n = 0;
    if (j.is_structured())
      for (const Json& v : j) n += NonFinite(v);
    return n;
  }
  static float Heading(const Json& v) {  // degrees, clockwise from +z
    return std::atan2(v[0].get<float>(), v[2].get<float>()) * 180.0f / 3.14159265f;
  }
  static float Between(const Json& a, const Json& b) {
    float d = std::fmod(Heading(b) - Heading(a) + 540.0f, 360.0f) - 180.0f;
    return std::abs(d);
  }
  static float Distance(const Json& a, const Json& b) {
    const float dx = a[0].get<float>() - b[0].get<float>();
    const float dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
  }
};

TEST_F(DriveCircleScenario, TheTruckDrivesALoopAndComesBackNearItsStart) {
  const Json start = Run(1);
  const Json half = Run(150);  // about half way round
  const Json end = Run(330);   // a second after the finger lifted
  ASSERT_TRUE(start.is_object() && half.is_object() && end.is_object());
  const Json& from = Object(start, "Truck")["position"];

  const Json& truckHalf = Object(half, "Truck");
  const Json& cargoHalf = truckHalf["components"]["CarriageData"];
  EXPECT_TRUE(cargoHalf["IsMoving"].get<bool>());
  EXPECT_GT(Distance(truckHalf["position"], from), 8.0f) << "it moved";
  EXPECT_GT(Between(Json::array({0, 0, 1}), cargoHalf["forwardVec"]), 120.0f) << "it turned";

  const Json& truckEnd = Object(end, "Truck");
  EXPECT_LT(Distance(truckEnd["position"], from), 3.0f) << "back near its start";
  EXPECT_FALSE(truckEnd["components"]["CarriageData"]["IsMoving"].get<bool>());
  const Json& anchor = Object(end, "CameraAnchor")["components"]["TruckCameraPos"];
  EXPECT_LT(Distance(anchor["target"], truckEnd["position"]), 1e-3f) << "the camera comes back";

  for (const Json* dump : {&half, &end}) {
    const Json& truck = Object(*dump, "Truck")["components"];
    const Json& heading = truck["CarriageData"]["forwardVec"];
    const Json& t1 = truck["CarriageMovement"]["trailer1_Direction"];
    const Json& t2 = truck["CarriageMovement"]["trailer2_Direction"];
    EXPECT_LE(Between(heading, t1), 70.001f);
    EXPECT_LE(Between(t1, t2), 70.001f);
    EXPECT_GT(Between(heading, t1), 1.0f) << "the trailers swing after the truck";
    EXPECT_EQ(NonFinite(*dump), 0);
  }
}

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
