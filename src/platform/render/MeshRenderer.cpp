/*
 * Turns a mesh name from content into a MeshKind, reports an unknown name at Awake, and answers
 * for each kind's name and box.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/content/NamedEnum.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Material.h"

namespace hw {

HW_DEFINE_COMPONENT(MeshRenderer)

namespace {
// The order must match MeshKind, because MeshName uses the enum value as an index.
const char* const kMeshNames[] = {"cube", "cylinder", "cone", "sphere", "plane", "quad"};
}

void MeshRenderer::Reflect(Fields& f) {
  NamedEnumField(f, "mesh", mesh, kMeshNames, &unknownMesh);
  f("material", material);
}

void MeshRenderer::Awake() {
  if (!unknownMesh.empty())
    game().GetLog().Line("MeshRenderer on " + gameObject().Path() + ": unknown mesh \"" +
                         unknownMesh + "\", drawing a cube");
}

// Plane and Quad have zero thickness on one axis; the other kinds fill the unit cube.
Bounds MeshRenderer::LocalBounds() const {
  switch (mesh) {
    case MeshKind::Plane:
      return {{0, 0, 0}, {1, 0, 1}};
    case MeshKind::Quad:
      return {{0, 0, 0}, {1, 1, 0}};
    default:
      return {{0, 0, 0}, {1, 1, 1}};
  }
}

const char* MeshRenderer::MeshName(MeshKind kind) {
  return kMeshNames[static_cast<int>(kind)];
}

}  // namespace hw
