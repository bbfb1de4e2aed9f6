// The truck beside a finished building, through the haulwright executable and the shipped
// content. tests/scenarios/parking_cabin.jsonl: in clearing from a fresh store the truck delivers
// the Cabin's 30 logs, then drives out of the yard, slides along the finished Cabin's east side
// and turns away from it, which swings its trailers against that wall.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/ScenarioRun.h"

namespace hw {
namespace {

using Point = std::array<float, 2>;  // x, z

// A box on the ground: its centre, its unit facing and its half extents across and along it.
struct GroundBox {
  Point center, facing, half;
};

class ParkingScenario : public test::ScenarioRun {
 protected:
  static constexpr const char* kCabin = "Level/Sites/Cabin/Completed";

  Json Run(int frames) {
    return RunScene("boot", frames, "parking_cabin.jsonl", "data" + std::to_string(frames));
  }
  static Point Ground(const Json& dump, const std::string& path) {
    const Json& p = Object(dump, path)["position"];
    return {p[0].get<float>(), p[2].get<float>()};
  }
  static Point Unit(Point a, Point b) {  // from a towards b
    const float dx = b[0] - a[0], dz = b[1] - a[1], length = std::hypot(dx, dz);
    return {dx / length, dz / length};
  }
  // The part's box collider as the dump shows it, on the ground facing `facing`.
  static GroundBox Box(const Json& dump, const std::string& path, Point facing) {
    const Json& size = Object(dump, path)["components"]["BoxCollider"]["size"];
    return {Ground(dump, path), facing, {size[0].get<float>() / 2, size[2].get<float>() / 2}};
  }
  // The gap between two boxes along the axis that separates them best (negative: they overlap).
  static float Gap(const GroundBox& a, const GroundBox& b) {
    auto corners = [](const GroundBox& box) {
      const Point f = box.facing, r = {f[1], -f[0]};
      std::vector<Point> out;
      for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
          out.push_back({box.center[0] + r[0] * box.half[0] * sx + f[0] * box.half[1] * sz,
                         box.center[1] + r[1] * box.half[0] * sx + f[1] * box.half[1] * sz});
      return out;
    };
    const std::vector<Point> ca = corners(a), cb = corners(b);
    float best = -1e9f;
    for (const GroundBox* box : {&a, &b})
      for (const Point axis : {box->facing, Point{box->facing[1], -box->facing[0]}}) {
        auto span = [&axis](const std::vector<Point>& cs) {
          float lo = 1e9f, hi = -1e9f;
          for (const Point& c : cs) {
            lo = std::min(lo, c[0] * axis[0] + c[1] * axis[1]);
            hi = std::max(hi, c[0] * axis[0] + c[1] * axis[1]);
          }
          return std::array<float, 2>{lo, hi};
        };
        const auto sa = span(ca), sb = span(cb);
        best = std::max({best, sb[0] - sa[1], sa[0] - sb[1]});
      }
    return best;
  }
};

TEST_F(ParkingScenario, TheTruckAndItsTrailersStayOutsideTheFinishedCabinTurningAwayFromIt) {
  // every twelfth of a second from the Cabin's completion: out of the yard, up its east side,
  // turning away from it, parked
  std::vector<int> frames;
  for (int frame = 1215; frame <= 1445; frame += 5) frames.push_back(frame);
  float closest = 1e9f;
  for (int frame : frames) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const Json dump = Run(frame);
    ASSERT_TRUE(dump.is_object());
    ASSERT_TRUE(Active(dump, kCabin)) << "the Cabin is finished";
    // the finished Cabin's footprint: the ground its model stands on, unturned
    const Json& size = Object(dump, kCabin)["components"]["GroundSolid"]["size"];
    const GroundBox cabin{
        Ground(dump, kCabin), {0.0f, 1.0f}, {size[0].get<float>() / 2, size[1].get<float>() / 2}};
    const Json& v = Object(dump, "Truck")["components"]["CarriageData"]["forwardVec"];
    const Point heading = Unit({0, 0}, {v[0].get<float>(), v[2].get<float>()});
    const GroundBox parts[] = {
        Box(dump, "Truck/Body", heading),
        Box(dump, "Truck/Trailer1/Bed",
            Unit(Ground(dump, "Truck/Trailer1/Bed"), Ground(dump, "Truck/Trailer1"))),
        Box(dump, "Truck/Trailer1/Trailer2/Bed",
            Unit(Ground(dump, "Truck/Trailer1/Trailer2/Bed"),
                 Ground(dump, "Truck/Trailer1/Trailer2"))),
    };
    const char* names[] = {"the truck", "the first trailer", "the second trailer"};
    for (int i = 0; i < 3; ++i) {
      const float gap = Gap(parts[i], cabin);
      EXPECT_GT(gap, -1e-3f) << names[i] << " is inside the Cabin";
      if (i > 0) closest = std::min(closest, gap);
    }
  }
  EXPECT_LT(closest, 0.5f) << "a trailer comes right up against the Cabin's walls";
}

}  // namespace
}  // namespace hw
