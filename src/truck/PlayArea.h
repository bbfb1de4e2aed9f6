#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Fields;

// A rectangle on the ground, in world x / z.
struct GroundRect {
  glm::vec2 min{0.0f};  // x, z
  glm::vec2 max{0.0f};  // x, z
  void Reflect(Fields& fields);
  bool Contains(glm::vec2 p) const {
    return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y;
  }
};

// The land a level's truck may drive on: the rectangle `min`..`max` less the `cutouts` (water
// such as a lake or the sea beside a pier). Content places one per level, its edges already
// drawn in by the truck's half size, as it bounds the truck body's centre. A scene without one
// leaves the truck free.
class PlayArea : public Component {
  HW_COMPONENT(PlayArea)
 public:
  void Reflect(Fields& fields) override;

  // queries
  bool Contains(glm::vec2 p) const;  // inside the land and in no cutout
  // The part of the ground step `step` from `from` that stays on the land: each axis in turn
  // (x, then z) is cut short where it would cross an edge, so a step at an angle to an edge keeps
  // its motion along it. A step from outside is only kept from going further out.
  glm::vec2 Clip(glm::vec2 from, glm::vec2 step) const;

  // designer-set
  glm::vec2 min{-60.0f};  // x, z
  glm::vec2 max{60.0f};   // x, z
  std::vector<GroundRect> cutouts;

 private:
  float ClipAxis(glm::vec2 from, float step, int axis) const;
};

}  // namespace hw
