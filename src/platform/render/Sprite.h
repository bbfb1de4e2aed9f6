#pragma once
#include <string>

#include "platform/engine/Asset.h"

namespace hw {

// A picture for interface images (asset). Pictures are drawn by the front end from a shape
// name, so no image files ship:
//   "rect"     a plain rectangle (the default)
//   "rounded"  a rectangle with corners of `cornerRadius` reference pixels (a large radius
//              gives a capsule or a circle); `border` > 0 draws only a band of that width
//   "circle"   a disc filling the image; with `border`, a ring
//   "soft"     a round glow fading to the edge
//   icons      "coin", "wood", "stone", "plank", "brick", "arrow", "sound", "mute",
//              "vibration", "vibration-off", "hand", "star", "tick", "lock", "truck", "gear"
class Sprite : public Asset {
  HW_ASSET(Sprite)
 public:
  void Reflect(Fields& fields) override;

  const std::string& Shape() const { return shape; }

  std::string shape = "rect";
  float cornerRadius = 0.0f;  // reference pixels, "rounded" only
  float border = 0.0f;        // reference pixels; 0 fills the shape
};

}  // namespace hw
