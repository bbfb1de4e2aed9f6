#pragma once
#include <glm/glm.hpp>

namespace hw {

class GameObject;

// An axis-aligned box: its centre and its full size along each axis.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  glm::vec3 Min() const { return center - size * 0.5f; }
  glm::vec3 Max() const { return center + size * 0.5f; }
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, max - min};
  }
};

// The combined bounds of every MeshRenderer on `object` and its descendants, in `object`'s
// local space: each mesh's box is carried through the local placements (position, rotation,
// scale) of the objects between it and `object`, but not through `object`'s own placement,
// so a piece measures the same wherever it stands and however it is scaled. Inactive objects
// and disabled renderers count too: pieces are measured while they are still hidden. An object
// without renderers has empty bounds (size 0) at its origin.
Bounds RendererBounds(const GameObject& object);

// The rule for callers that divide by an extent (a cell's size over a piece's size, to scale
// the piece into the cell): an axis shorter than kMinExtent counts as 1. Flat meshes (Plane,
// Quad) and objects without renderers have a zero extent on one or all axes; with this rule a
// flat piece keeps the scale of that axis as it is given instead of dividing by zero.
inline constexpr float kMinExtent = 1e-4f;
inline glm::vec3 SafeExtent(const glm::vec3& size) {
  glm::vec3 e = size;
  for (int i = 0; i < 3; ++i)
    if (!(e[i] >= kMinExtent)) e[i] = 1.0f;
  return e;
}

// The scale that stretches a box of `size` to `target` on every axis, keeping 1 on an axis
// shorter than kMinExtent (a flat or empty piece is not stretched along it).
inline glm::vec3 ScaleToSize(const glm::vec3& size, const glm::vec3& target) {
  glm::vec3 scale(1.0f);
  for (int i = 0; i < 3; ++i)
    if (size[i] >= kMinExtent) scale[i] = target[i] / size[i];
  return scale;
}

}  // namespace hw
