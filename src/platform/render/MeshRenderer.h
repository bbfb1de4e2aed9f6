#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/render/Bounds.h"

namespace hw {

class Material;

// The primitive meshes, all centred on the object's origin and one unit across:
//   Cube      1 x 1 x 1
//   Cylinder  diameter 1, height 1 along y
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   Sphere    diameter 1
//   Plane     1 x 1 in x and z, facing +y; texture u along x, v along z
//   Quad      1 x 1 in x and y, facing -z (towards a camera that looks along +z)
enum class MeshKind { Cube, Cylinder, Cone, Sphere, Plane, Quad };

// Draws one primitive mesh with a shared material. The component's enabled flag is the
// renderer's "enabled": a disabled renderer keeps its state and draws nothing. Composed models
// are several renderers on child objects.
class MeshRenderer : public Component {
  HW_COMPONENT(MeshRenderer)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;  // reports an unknown mesh name in content to the log

  // mesh and material
  MeshKind Mesh() const { return mesh; }
  void SetMesh(MeshKind kind) { mesh = kind; }
  Material* SharedMaterial() const { return material; }
  void SetSharedMaterial(Material* m) { material = m; }

  // The mesh's bounding box in the object's local space (before the object's scale). A whole
  // model of several renderers: RendererBounds (Bounds.h).
  Bounds LocalBounds() const;
  static const char* MeshName(MeshKind kind);

  MeshKind mesh = MeshKind::Cube;
  Material* material = nullptr;  // null draws in plain white
  std::string unknownMesh;       // a mesh name content gave that is not a mesh kind
};

}  // namespace hw
