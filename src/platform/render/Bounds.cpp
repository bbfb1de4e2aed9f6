/*
 * Measures a model by walking an object's subtree depth first, pushing the corners of each mesh
 * box through the accumulated local placements and growing one shared pair of minimum and maximum.
 * The walk starts from the identity matrix, which is what leaves the measured object's own
 * placement out.
 */
#include "platform/render/Bounds.h"

#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace hw {

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.LocalRotation());
  // Scaling the rotation's columns gives rotation times scale: a point is scaled first, then
  // rotated, then moved by column 3.
  m[0] *= t.LocalScale().x;
  m[1] *= t.LocalScale().y;
  m[2] *= t.LocalScale().z;
  m[3] = glm::vec4(t.LocalPosition(), 1.0f);
  return m;
}

// Walks the subtree, carrying the placement relative to the measured object.
void Collect(const GameObject& o, const glm::mat4& toRoot, glm::vec3& lo, glm::vec3& hi,
             bool& any) {
  for (const auto& c : o.Components()) {
    const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
    if (!r || c->IsDestroyed()) continue;
    const Bounds b = r->LocalBounds();
    const glm::vec3 half = b.size * 0.5f;
    // A rotation can make any corner the extreme one, so all eight are tried. Bits 0, 1 and 2 pick
    // the x, y and z side: corner 5 is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                           corner & 4 ? 1.0f : -1.0f};
      const glm::vec3 p = glm::vec3(toRoot * glm::vec4(b.center + sign * half, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    any = true;
  }
  for (const Transform* child : o.transform().Children())
    Collect(child->gameObject(), toRoot * LocalMatrix(*child), lo, hi, any);
}

}  // namespace

Bounds RendererBounds(const GameObject& object) {
  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  bool any = false;
  Collect(object, glm::mat4(1.0f), lo, hi, any);
  // Without a mesh, lo and hi still hold their inverted start values, which would not form a box.
  if (!any) return Bounds{};
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace hw
