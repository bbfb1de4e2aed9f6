#pragma once
#include <string>
#include <utility>
#include <vector>

namespace hw {

class Fields;

// One key of an AnimationCurve: the curve passes through `value` at `time`, leaving it with
// slope `outTangent` and arriving with slope `inTangent` (value units per time unit).
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  void Reflect(Fields& fields);
};

// A designer-set curve (a scale factor over a flight's progress, say), usable as a field of a
// component or an asset. Evaluate(t) is a cubic Hermite spline through the keys: between two
// keys it starts with the left key's outTangent and ends with the right key's inTangent.
// Outside the keys it holds the first or the last key's value (clamped); with one key it is
// that key's value everywhere. A curve without keys (the default) is the linear one: 0 at
// time 0 to 1 at time 1, clamped. Keys must be in time order (CheckContent).
//
// Content: the keys in time order; a key's omitted fields are 0 (an omitted tangent is flat);
// an omitted curve, or an empty key list, is the linear default.
//
//   "scaleUpCurve": { "keys": [ { "time": 0, "value": 0, "outTangent": 2.5 },
//                               { "time": 0.7, "value": 1.15 },
//                               { "time": 1, "value": 1, "inTangent": 0 } ] }
struct AnimationCurve {
  std::vector<CurveKey> keys;  // none: linear from (0, 0) to (1, 1)

  float Evaluate(float time) const;

  // curves in code
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Straight lines through (time, value) points given in time order.
  static AnimationCurve Polyline(const std::vector<std::pair<float, float>>& points);
  static AnimationCurve Constant(float value);
  // S-shaped from (timeStart, valueStart) to (timeEnd, valueEnd): flat at both ends.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  void Reflect(Fields& fields);
  // The owner's ContentCheck calls this for each curve field, naming it in `field`: keys out
  // of time order or two keys at one time.
  void CheckContent(const std::string& field, std::vector<std::string>& problems) const;
};

}  // namespace hw
