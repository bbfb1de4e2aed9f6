#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace hw {

class Fields;

// A designer-drawn curve from time to value, as a list of keys (x: time, y: value) in rising
// time order: straight lines between keys, the first value before the first key and the last
// value after the last. A curve without keys reads 1 everywhere (a scale left as it is).
//
// Content: { "keys": [[0, 0], [0.7, 1.15], [1, 1]] }.
struct AnimationCurve {
  std::vector<glm::vec2> keys;

  float Evaluate(float time) const;
  void Reflect(Fields& fields);
};

}  // namespace hw
