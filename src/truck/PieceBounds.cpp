/*
 * Measures a piece from the corners of its renderers' boxes, all brought into the piece's own
 * frame, and turns the measured size into per-axis scales.
 */
#include "truck/PieceBounds.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace hw {

PieceBounds PieceBounds::Of(const GameObject& piece) {
  const glm::mat4 toPiece = piece.transform().WorldToLocal();
  bool any = false;
  glm::vec3 lo(0.0f), hi(0.0f);
  for (const MeshRenderer* renderer : piece.GetComponentsInChildren<MeshRenderer>(true)) {
    const MeshRenderer::Bounds local = renderer->LocalBounds();
    // Passing through world space cancels the piece's own placement and scale, leaving what lies
    // between it and the renderer.
    const glm::mat4 m = toPiece * renderer->transform().LocalToWorld();
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of `corner` picks one axis's side: 5 is binary 101, so +x, -y, +z.
      const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                           (corner & 4) ? 0.5f : -0.5f);
      const glm::vec3 p = glm::vec3(m * glm::vec4(local.center + local.size * sign, 1.0f));
      // The first corner seeds the box; starting from zero would stretch it to the origin.
      lo = any ? glm::min(lo, p) : p;
      hi = any ? glm::max(hi, p) : p;
      any = true;
    }
  }
  PieceBounds b;
  if (any) {
    b.center = (lo + hi) * 0.5f;
    b.size = hi - lo;
  }
  return b;
}

glm::vec3 PieceBounds::ScaleTo(const glm::vec3& target) const {
  glm::vec3 scale(1.0f);
  for (int axis = 0; axis < 3; ++axis)
    if (size[axis] > kFlatExtent) scale[axis] = target[axis] / size[axis];
  return scale;
}

}  // namespace hw
