#pragma once
#include <glm/glm.hpp>

namespace hw {

class GameObject;

// The local bounding box of a material piece: every mesh renderer at and below the piece's
// object (hidden ones too), in the piece's own frame before its scale. A piece without
// renderers has a zero box.
struct PieceBounds {
  // An extent at most this is flat: scaling that axis to a size would divide by (nearly) zero.
  static constexpr float kFlatExtent = 1e-6f;

  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  static PieceBounds Of(const GameObject& piece);
  // The scale that stretches this box to `target` on every axis; 1 on a flat axis.
  glm::vec3 ScaleTo(const glm::vec3& target) const;
};

}  // namespace hw
