/*
 * Builds the primitive shapes in memory as vertex and index lists, without touching OpenGL.
 * BuildMesh picks a builder for the kind; the builders append corners through Add, which hands
 * back the index that the triangles refer to. Quad and Disc append to a mesh already under way, so
 * a shape can be put together from several parts. The shapes are centred on the origin and fit in
 * a box from -0.5 to 0.5.
 */
#include "frontend/Meshes.h"

#include <cmath>
#include <glm/glm.hpp>

namespace hw::frontend {

namespace {

constexpr float kPi = 3.14159265f;

// The index is 16 bits wide, so a mesh may hold at most 65536 vertices; past that the cast would
// wrap round and triangles would use earlier corners.
uint16_t Add(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
  return static_cast<uint16_t>(m.vertices.size() - 1);
}

// A quad a-b-c-d counter-clockwise around `n`.
void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const uint16_t i0 = Add(m, a, n, {0, 0}), i1 = Add(m, b, n, {1, 0}), i2 = Add(m, c, n, {1, 1}),
                 i3 = Add(m, d, n, {0, 1});
  m.indices.insert(m.indices.end(), {i0, i1, i2, i0, i2, i3});
}

MeshData Cube() {
  MeshData m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      glm::vec3 n(0.0f);
      n[axis] = float(sign);
      // two axes spanning the face, so that u x v = n
      glm::vec3 u(0.0f), v(0.0f);
      // For axis 1 these are u = +z and v = +x, whose cross product is +y.
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      // Swapping the two turns the cross product round to -n, so the negative face also winds
      // counter-clockwise from outside.
      if (sign < 0) std::swap(u, v);
      const glm::vec3 c = n * h;
      Quad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
    }
  }
  return m;
}

// The rim has segments + 1 points: the last repeats the first position, so triangle i can join i
// and i + 1 without wrapping round. With 16 segments that makes 18 vertices, the centre included.
void Disc(MeshData& m, float y, bool up, int segments) {
  const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  const uint16_t centre = Add(m, {0, y, 0}, n, {0.5f, 0.5f});
  const uint16_t first = static_cast<uint16_t>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * float(i) / float(segments);
    Add(m, {0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n,
        {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (int i = 0; i < segments; ++i) {
    const uint16_t a = uint16_t(first + i), b = uint16_t(first + i + 1);
    // the angle runs from +z towards +x, clockwise seen from above
    if (up)
      m.indices.insert(m.indices.end(), {centre, a, b});
    else
      m.indices.insert(m.indices.end(), {centre, b, a});
  }
}

// Side of a cylinder (top radius = bottom radius) or a cone (top radius 0).
MeshData Tube(float topRadius, int segments) {
  // Disc makes caps of radius 0.5, so topRadius has to be 0.5 or 0 for the top to close.
  MeshData m;
  const float slope = 0.5f - topRadius;  // radius lost over the height of 1
  const uint16_t first = static_cast<uint16_t>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * float(i) / float(segments);
    const glm::vec3 dir(std::sin(a), 0, std::cos(a));
    // Tilting the normal by the slope makes it perpendicular to the side: for a cone, (1, 0.5)
    // outwards and up against the edge (-0.5, 1) has a dot product of 0.
    const glm::vec3 n = glm::normalize(dir + glm::vec3(0, slope, 0));
    const float u = float(i) / float(segments);
    // Bottom and top points alternate, so column i starts at first + 2 * i; the seam column is
    // stored twice to let u reach 1.
    Add(m, dir * 0.5f + glm::vec3(0, -0.5f, 0), n, {u, 0});
    Add(m, dir * topRadius + glm::vec3(0, 0.5f, 0), n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    const uint16_t b0 = uint16_t(first + 2 * i), t0 = uint16_t(b0 + 1), b1 = uint16_t(b0 + 2),
                   t1 = uint16_t(b0 + 3);
    m.indices.insert(m.indices.end(), {b0, t1, t0, b0, b1, t1});
  }
  if (topRadius > 0.0f) Disc(m, 0.5f, true, segments);
  Disc(m, -0.5f, false, segments);
  return m;
}

// An icosphere of one subdivision, flat-shaded.
MeshData Sphere() {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<glm::vec3> p = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<glm::ivec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                   {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                   {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                   {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (glm::vec3& v : p) v = glm::normalize(v);
  // Each of the 20 faces becomes four, giving 80 triangles and, as flat shading shares no
  // vertices, 240 vertices.
  std::vector<glm::ivec3> split;
  for (const glm::ivec3& f : faces) {
    int mid[3];
    for (int e = 0; e < 3; ++e) {
      p.push_back(glm::normalize(p[f[e]] + p[f[(e + 1) % 3]]));
      mid[e] = int(p.size() - 1);
    }
    split.push_back({f[0], mid[0], mid[2]});
    split.push_back({f[1], mid[1], mid[0]});
    split.push_back({f[2], mid[2], mid[1]});
    split.push_back({mid[0], mid[1], mid[2]});
  }
  MeshData m;
  for (const glm::ivec3& f : split) {
    const glm::vec3 a = p[f.x] * 0.5f, b = p[f.y] * 0.5f, c = p[f.z] * 0.5f;
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    auto uv = [](glm::vec3 q) {
      return glm::vec2(0.5f + std::atan2(q.x, q.z) / (2 * kPi), 0.5f + std::asin(q.y * 2) / kPi);
    };
    // the source faces wind the other way round: keep them counter-clockwise from outside
    if (glm::dot(n, a) < 0) {
      n = -n;
      m.indices.push_back(Add(m, a, n, uv(a)));
      m.indices.push_back(Add(m, c, n, uv(c)));
      m.indices.push_back(Add(m, b, n, uv(b)));
    } else {
      m.indices.push_back(Add(m, a, n, uv(a)));
      m.indices.push_back(Add(m, b, n, uv(b)));
      m.indices.push_back(Add(m, c, n, uv(c)));
    }
  }
  return m;
}

}  // namespace

MeshData BuildMesh(MeshKind kind) {
  switch (kind) {
    case MeshKind::Cube:
      return Cube();
    case MeshKind::Cylinder:
      return Tube(0.5f, 16);
    case MeshKind::Cone:
      return Tube(0.0f, 12);
    case MeshKind::Sphere:
      return Sphere();
    case MeshKind::Plane: {
      MeshData m;
      // u along +x, v along +z; counter-clockwise seen from above (+y)
      Quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
      // Quad hands out texture coordinates in corner order, which here runs along z first; taking
      // them from the position gives corner (-0.5, 0, 0.5) the value (0, 1).
      for (auto& v : m.vertices) {
        v.uv[0] = v.position[0] + 0.5f;
        v.uv[1] = v.position[2] + 0.5f;
      }
      return m;
    }
    case MeshKind::Quad: {
      MeshData m;
      // faces -z: counter-clockwise seen from -z; a camera looking along +z has +x on its
      // right, so u runs along +x
      Quad(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
      for (auto& v : m.vertices) {
        v.uv[0] = v.position[0] + 0.5f;
        v.uv[1] = v.position[1] + 0.5f;
      }
      return m;
    }
  }
  // Reached for a value that matches no case, so the caller still gets a mesh it can draw.
  return Cube();
}

}  // namespace hw::frontend
