#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace hw::frontend {

// The vertices of one primitive mesh (sizes as MeshKind documents): position, normal and
// texture coordinates per vertex, triangles counter-clockwise seen from outside in the
// right-handed sense (the renderer sets the front face accordingly). The low-poly sphere is
// flat-shaded, which suits crowns and rocks; cylinders and cones have smooth sides.
struct MeshData {
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
  };
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
};

MeshData BuildMesh(MeshKind kind);

}  // namespace hw::frontend
