// The truck's movement through the haulwright executable and the shipped content, as a tester
// runs it. tests/scenarios/drive_circle.jsonl: a tap to start, then one finger circling for four
// seconds in clearing. tests/scenarios/harbour_shore.jsonl: in harbour the truck is driven straight
// at the sea for three seconds, then at 45 degrees to the shore for a second and a half; it stops
// at the shore and slides along it, never on the water. tests/scenarios/trailer_hitch.jsonl: in
// clearing the truck is driven east, turned right round to the west, driven south and turned
// right round to the north; its trailers hang behind it all the way.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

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

// A box on the ground: its centre, its unit facing and its half extents across and along it.
struct GroundBox {
  std::array<float, 2> center, facing, half;
};

class TrailerHitchScenario : public test::ScenarioRun {
 protected:
  static constexpr const char* kBody = "Truck/Body";
  static constexpr const char* kTrailer1 = "Truck/Trailer1";
  static constexpr const char* kBed1 = "Truck/Trailer1/Bed";
  static constexpr const char* kTrailer2 = "Truck/Trailer1/Trailer2";
  static constexpr const char* kBed2 = "Truck/Trailer1/Trailer2/Bed";

  Json Run(int frames) {
    return RunScene("clearing", frames, "trailer_hitch.jsonl", "data" + std::to_string(frames));
  }
  static std::array<float, 2> Ground(const Json& dump, const char* path) {
    const Json& p = Object(dump, path)["position"];
    return {p[0].get<float>(), p[2].get<float>()};
  }
  static std::array<float, 2> Unit(std::array<float, 2> v) {
    const float length = std::hypot(v[0], v[1]);
    return {v[0] / length, v[1] / length};
  }
  static std::array<float, 2> From(std::array<float, 2> a, std::array<float, 2> b) {  // b - a
    return {b[0] - a[0], b[1] - a[1]};
  }
  static float Heading(std::array<float, 2> v) {  // degrees, clockwise from +z
    return std::atan2(v[0], v[1]) * 180.0f / 3.14159265f;
  }
  static float Turn(std::array<float, 2> a, std::array<float, 2> b) {
    return std::abs(std::fmod(Heading(b) - Heading(a) + 540.0f, 360.0f) - 180.0f);
  }
  // The part's box collider, as the dump shows it, laid on the ground facing `facing`.
  static GroundBox Box(const Json& dump, const char* path, std::array<float, 2> facing) {
    const Json& size = Object(dump, path)["components"]["BoxCollider"]["size"];
    return {Ground(dump, path),
            Unit(facing),
            {size[0].get<float>() / 2.0f, size[2].get<float>() / 2.0f}};
  }
  // The gap between two boxes along the axis that separates them best (negative: they overlap).
  static float Gap(const GroundBox& a, const GroundBox& b) {
    auto corners = [](const GroundBox& box) {
      const std::array<float, 2> f = box.facing, r = {f[1], -f[0]};
      std::vector<std::array<float, 2>> out;
      for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
          out.push_back({box.center[0] + r[0] * box.half[0] * sx + f[0] * box.half[1] * sz,
                         box.center[1] + r[1] * box.half[0] * sx + f[1] * box.half[1] * sz});
      return out;
    };
    const auto ca = corners(a), cb = corners(b);
    float best = -1e9f;
    for (const GroundBox* box : {&a, &b})
      for (const std::array<float, 2> axis :
           {box->facing, std::array<float, 2>{box->facing[1], -box->facing[0]}}) {
        float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
        for (const auto& c : ca) {
          const float d = c[0] * axis[0] + c[1] * axis[1];
          minA = std::min(minA, d);
          maxA = std::max(maxA, d);
        }
        for (const auto& c : cb) {
          const float d = c[0] * axis[0] + c[1] * axis[1];
          minB = std::min(minB, d);
          maxB = std::max(maxB, d);
        }
        best = std::max({best, minB - maxA, minA - maxB});
      }
    return best;
  }
};

TEST_F(TrailerHitchScenario, TheTrailersHangBehindWhatPullsThemInEveryHeadingClearOfTheCab) {
  const Json start = Run(1);
  ASSERT_TRUE(start.is_object());
  // The hitches as the content lays them out, the truck standing straight.
  const float hitch1 = std::hypot(From(Ground(start, kBody), Ground(start, kTrailer1))[0],
                                  From(Ground(start, kBody), Ground(start, kTrailer1))[1]);
  const float hitch2 = std::hypot(From(Ground(start, kBed1), Ground(start, kTrailer2))[0],
                                  From(Ground(start, kBed1), Ground(start, kTrailer2))[1]);

  struct Moment {
    int frame;
    float heading;  // about where the truck faces then, clockwise from north
  };
  // east; half way round to the west; west; south; half way round to the north; north
  const Moment moments[] = {{90, 90}, {150, -20}, {180, -85}, {240, 180}, {300, 15}, {330, 5}};
  for (const Moment& m : moments) {
    SCOPED_TRACE("frame " + std::to_string(m.frame));
    const Json dump = Run(m.frame);
    ASSERT_TRUE(dump.is_object());
    const Json& v = Object(dump, "Truck")["components"]["CarriageData"]["forwardVec"];
    const std::array<float, 2> heading = Unit({v[0].get<float>(), v[2].get<float>()});
    EXPECT_LT(Turn(heading, Unit({std::sin(m.heading * 3.14159265f / 180.0f),
                                  std::cos(m.heading * 3.14159265f / 180.0f)})),
              25.0f)
        << "the script turns the truck this way";

    // Each trailer's point is at the back of what pulls it, on its middle line.
    const std::array<float, 2> body = Ground(dump, kBody), bed1 = Ground(dump, kBed1);
    const std::array<float, 2> toHitch1 = From(body, Ground(dump, kTrailer1));
    EXPECT_NEAR(std::hypot(toHitch1[0], toHitch1[1]), hitch1, 0.01f);
    EXPECT_NEAR(Turn(heading, Unit(toHitch1)), 180.0f, 0.5f) << "behind the cab";
    const std::array<float, 2> facing1 = Unit(From(bed1, Ground(dump, kTrailer1)));
    const std::array<float, 2> toHitch2 = From(bed1, Ground(dump, kTrailer2));
    EXPECT_NEAR(std::hypot(toHitch2[0], toHitch2[1]), hitch2, 0.01f);
    EXPECT_NEAR(Turn(facing1, Unit(toHitch2)), 180.0f, 0.5f) << "behind the first trailer";
    const std::array<float, 2> facing2 = Unit(From(Ground(dump, kBed2), Ground(dump, kTrailer2)));

    // Within the angle limits, and nothing overlaps.
    EXPECT_LE(Turn(heading, facing1), 70.01f);
    EXPECT_LE(Turn(facing1, facing2), 70.01f);
    const GroundBox cab = Box(dump, kBody, heading);
    const GroundBox first = Box(dump, kBed1, facing1), second = Box(dump, kBed2, facing2);
    EXPECT_GT(Gap(cab, first), 0.0f) << "the cab and the first trailer";
    EXPECT_GT(Gap(cab, second), 0.0f) << "the cab and the second trailer";
    EXPECT_GT(Gap(first, second), 0.0f) << "the two trailers";
  }
}

}  // namespace
}  // namespace hw
