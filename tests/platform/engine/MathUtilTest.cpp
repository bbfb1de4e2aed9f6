/*
 * Checks the vector helpers of MathUtil against hand-worked values and edge inputs. The angle and
 * turn functions are also checked against each other and against a glm quaternion, which fixes one
 * shared sign convention: positive from +z towards +x. The remaining tests cover inputs that have
 * no usable direction or curve parameter, such as zero, infinity and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/engine/MathUtil.h"

namespace hw {
namespace {

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(MathUtil, SignedAngleIsPositiveFromForwardTowardsRight) {
  struct Case {
    glm::vec3 from, to;
    float degrees;
    const char* what;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 90.0f, "forward to right"},
      {{0, 0, 1}, {-1, 0, 0}, -90.0f, "forward to left"},
      {{1, 0, 0}, {0, 0, -1}, 90.0f, "right to back"},
      {{0, 0, 1}, {1, 0, 1}, 45.0f, "lengths do not matter"},
      {{0, 0, 1}, {0, 0, -1}, 180.0f, "straight back"},
      {{0, 0.5f, 1}, {3, -2, 0}, 90.0f, "heights are ignored"},
      {{0, 0, 0}, {1, 0, 0}, 0.0f, "no direction"},
      {{0, 1, 0}, {1, 0, 0}, 0.0f, "straight up has no horizontal part"},
  };
  // In the heights case the vectors reduce to (0, 1) and (3, 0) in x and z, a quarter turn
  // whatever their y values are.
  for (const Case& c : cases)
    EXPECT_NEAR(SignedAngleAboutUp(c.from, c.to), c.degrees, 1e-4f) << c.what;
}

TEST(MathUtil, TurningAgreesWithTheSignedAngleAndARotationAboutUp) {
  const glm::vec3 v{0.3f, 2.0f, 1.0f};
  // The angles stay inside -180 to 180, so the measured angle can equal the one put in; a turn of
  // 190 would read back as -170.
  for (float degrees : {-170.0f, -50.0f, 0.0f, 30.0f, 70.0f, 135.0f}) {
    const glm::vec3 turned = TurnAboutUp(v, degrees);
    EXPECT_NEAR(SignedAngleAboutUp(v, turned), degrees, 1e-3f) << degrees;
    EXPECT_FLOAT_EQ(turned.y, v.y);
    // the same turn as a rotation about +y
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    ExpectNear(turned, q * v, "quaternion");
  }
  ExpectNear(TurnAboutUp({0, 0, 1}, 90.0f), {1, 0, 0}, "forward turns to right");
}

TEST(MathUtil, SafeNormalizeKeepsTheFallbackForNoDirection) {
  const glm::vec3 fallback{0, 0, 1};
  // The length is 5, so 3 and 4 become 0.6 and 0.8.
  ExpectNear(SafeNormalize(glm::vec3(3, 0, 4), fallback), {0.6f, 0, 0.8f}, "a real direction");
  ExpectNear(SafeNormalize(glm::vec3(0.0f), fallback), fallback, "zero");
  ExpectNear(SafeNormalize(glm::vec3(1e-7f, 0, 0), fallback), fallback, "below the limit");
  ExpectNear(SafeNormalize(glm::vec3(std::numeric_limits<float>::quiet_NaN(), 0, 1), fallback),
             fallback, "not a number");
  // Dividing an infinite vector by its infinite length would give NaN, so this input needs the
  // fallback too.
  ExpectNear(SafeNormalize(glm::vec3(std::numeric_limits<float>::infinity(), 0, 0), fallback),
             fallback, "infinite");
  ExpectNear(SafeNormalize(glm::vec3(0.0f), glm::vec3(0.0f)), glm::vec3(0.0f),
             "a zero fallback stands still");
  const glm::vec2 flat = SafeNormalize(glm::vec2(0, -2), glm::vec2(1, 0));
  EXPECT_FLOAT_EQ(flat.x, 0.0f);
  EXPECT_FLOAT_EQ(flat.y, -1.0f);
}

TEST(MathUtil, QuadraticBezierRunsFromStartOverTheArcToEnd) {
  const glm::vec3 a{0, 0, 0}, b{10, 0, 0};
  // The control point is (5, 40, 0). At t = 0.5 it weighs one half and each end a quarter, so the
  // curve tops out at y = 20, half the control height.
  const glm::vec3 control = (a + b) * 0.5f + glm::vec3(0, 40, 0);
  ExpectNear(QuadraticBezier(a, control, b, 0.0f), a, "start");
  ExpectNear(QuadraticBezier(a, control, b, 0.5f), {5, 20, 0}, "top of the arc");
  ExpectNear(QuadraticBezier(a, control, b, 1.0f), b, "end");
  ExpectNear(QuadraticBezier(a, control, b, 7.0f), b, "past the end is clamped");
  ExpectNear(QuadraticBezier(a, control, b, -1.0f), a, "before the start is clamped");
  ExpectNear(QuadraticBezier(a, control, b, std::numeric_limits<float>::infinity()), b, "x / 0");
  // NaN compares false with everything, so the order of the comparisons in a clamp decides where
  // it ends up; the start is required here.
  ExpectNear(QuadraticBezier(a, control, b, std::nanf("")), a, "0 / 0");
}

}  // namespace
}  // namespace hw
