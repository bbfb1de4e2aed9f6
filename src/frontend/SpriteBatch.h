#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace hw::frontend {

// Collects flat quads for the sprite program (Shaders.h) and draws them in one call per flush.
// Corners may be in any space the flush's view-projection expects (screen pixels for the
// interface, world units for billboards); `half` is the quad's half size in the units of
// `params` (corner radius, border), which the shader anti-aliases by screen-space derivatives.
class SpriteBatch {
 public:
  struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
    float local[4];   // position from the centre, half size
    float params[4];  // mode, radius, border or outline, fill
    float color2[4];
  };
  struct Look {
    glm::vec4 color{1.0f};
    glm::vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 at corners 0 and 2
    glm::vec4 params{0.0f};
    glm::vec4 color2{0.0f};
  };

  SpriteBatch() = default;
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;
  ~SpriteBatch();

  void Init();
  // corners counter-clockwise from the bottom-left of the picture
  void Quad(const glm::vec3 corners[4], glm::vec2 half, const Look& look);
  // Draws what was collected with the bound program; returns the draw calls made.
  int Flush();
  size_t QuadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<unsigned> indices_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t indexQuads_ = 0;
};

}  // namespace hw::frontend
