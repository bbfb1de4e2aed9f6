/*
 * Evaluates a piecewise cubic curve from keys that hold a time, a value and two slopes, and builds
 * common shapes out of such keys. The factory functions only choose the keys' tangents; the shape
 * appears when Evaluate finds the two keys around a time and blends their values and slopes.
 * CheckContent reports keys that break the time order.
 */
#include "platform/animation/AnimationCurve.h"

#include "platform/engine/Reflect.h"

namespace hw {

void CurveKey::Reflect(Fields& f) {
  f("time", time);
  f("value", value);
  f("inTangent", inTangent);
  f("outTangent", outTangent);
}

void AnimationCurve::Reflect(Fields& f) {
  f("keys", keys);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return time > 0.0f ? (time < 1.0f ? time : 1.0f) : 0.0f;
  if (!(time > keys.front().time)) return keys.front().value;  // before the keys, or NaN
  if (time >= keys.back().time) return keys.back().value;
  // the last key at or before `time`; a plain search, whatever order content left the keys in
  size_t lo = 0, hi = keys.size() - 1;
  // Two keys at least are left here, as a single key was answered above. Each step keeps
  // keys[lo].time at or before `time`.
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    if (keys[mid].time <= time)
      lo = mid;
    else
      hi = mid;
  }
  const CurveKey& a = keys[lo];
  const CurveKey& b = keys[hi];
  const float span = b.time - a.time;
  // The negated test also catches a NaN span, which would otherwise spread through s into the
  // result.
  if (!(span > 0.0f)) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Slopes are per time unit but s runs from 0 to 1, so tangents are scaled by span. From (0, 0)
  // to (2, 10) at time 0.5, s is 0.25: flat tangents give 1.5625, slopes of 5 give 2.5, the
  // straight line.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  AnimationCurve c;
  c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
  return c;
}

AnimationCurve AnimationCurve::Polyline(const std::vector<std::pair<float, float>>& points) {
  AnimationCurve c;
  const auto slope = [&points](size_t i) {  // of the line from point i to point i + 1
    const float dt = points[i + 1].first - points[i].first;
    return dt != 0.0f ? (points[i + 1].second - points[i].second) / dt : 0.0f;
  };
  // Unequal slopes at an inner key make the corner: (0, 0), (1, 2), (3, 2) gives the middle key 2
  // in and 0 out. An end key uses its one neighbouring slope for both; a lone point gets 0.
  for (size_t i = 0; i < points.size(); ++i) {
    const float in = i > 0 ? slope(i - 1) : 0.0f;
    const float out = i + 1 < points.size() ? slope(i) : 0.0f;
    c.keys.push_back(
        {points[i].first, points[i].second, i > 0 ? in : out, i + 1 < points.size() ? out : in});
  }
  return c;
}

AnimationCurve AnimationCurve::Constant(float value) {
  AnimationCurve c;
  c.keys = {{0.0f, value, 0.0f, 0.0f}};
  return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  AnimationCurve c;
  c.keys = {{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
  return c;
}

void AnimationCurve::CheckContent(const std::string& field,
                                  std::vector<std::string>& problems) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    const CurveKey& k = keys[i];
    const std::string at = field + ".keys[" + std::to_string(i) + "]";
    if (i > 0 && !(k.time > keys[i - 1].time))
      problems.push_back(at + ".time: keys must be in time order, each later than the one before");
  }
}

}  // namespace hw
