/*
 * Gathers quads in memory and sends them to GL in one indexed draw. Adding a quad touches no GL
 * state; a flush uploads the vertices, draws them with whatever program is bound and empties the
 * list for the next round. The index buffer is kept between flushes and only grows. Init must run
 * once, with a current context, before the first flush.
 */
#include "frontend/SpriteBatch.h"

#include <cstddef>

#include "frontend/Gl.h"

namespace hw::frontend {

// The names are 0 if Init never ran, and then no GL call is made; otherwise the context must still
// be current.
SpriteBatch::~SpriteBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SpriteBatch::Init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // Bound before the buffers because the vertex array records the element buffer binding, which
  // Flush relies on when it uploads indices.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  // Each pointer also records vbo_ as its source, so Flush can refill the buffer without
  // describing the layout again.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, local));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, params));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color2));
  glBindVertexArray(0);
}

// The local coordinates come from `half` alone, not from the corners, so a quad may be turned or
// given in world units and still be shaped in pixels.
void SpriteBatch::Quad(const glm::vec3 corners[4], glm::vec2 half, const Look& look) {
  const glm::vec2 local[4] = {
      {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  const glm::vec2 uv[4] = {{look.uv.x, look.uv.y},
                           {look.uv.z, look.uv.y},
                           {look.uv.z, look.uv.w},
                           {look.uv.x, look.uv.w}};
  for (int i = 0; i < 4; ++i) {
    Vertex v;
    v.position[0] = corners[i].x;
    v.position[1] = corners[i].y;
    v.position[2] = corners[i].z;
    v.uv[0] = uv[i].x;
    v.uv[1] = uv[i].y;
    for (int k = 0; k < 4; ++k) {
      v.color[k] = look.color[k];
      v.params[k] = look.params[k];
      v.color2[k] = look.color2[k];
    }
    v.local[0] = local[i].x;
    v.local[1] = local[i].y;
    v.local[2] = half.x;
    v.local[3] = half.y;
    vertices_.push_back(v);
  }
}

int SpriteBatch::Flush() {
  const size_t quads = vertices_.size() / 4;
  if (quads == 0) return 0;
  glBindVertexArray(vao_);
  // Indices depend only on the quad count, so they are built for twice the need and reused: 100
  // quads make room for 200, and the next rebuild comes at 201. Quad 1 gets 4, 5, 6 and 4, 6, 7.
  if (quads > indexQuads_) {
    indexQuads_ = quads * 2;
    indices_.clear();
    for (size_t q = 0; q < indexQuads_; ++q) {
      const unsigned b = unsigned(q * 4);
      indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(unsigned)),
                 indices_.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  // Keeps the capacity, so later batches of similar size need no new allocation.
  vertices_.clear();
  return 1;
}

}  // namespace hw::frontend
