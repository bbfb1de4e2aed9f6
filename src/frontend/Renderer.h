#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace hw {
class Game;
}

namespace hw::frontend {

// Draws the active scene of a Game into the current GL context, in this order: the world's
// opaque meshes (instanced: one draw call per mesh kind and texture state, colours per
// instance; meshes outside the view are skipped), blob shadows, see-through
// meshes, trails, particles and world texts, then every canvas in sort order. The view is the
// main camera's (Camera::Main); with no camera only the interface is drawn.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL 3.3 core (or GLES 3.0) context. False with a message on failure.
  bool Init(bool gles, std::string* error);
  void Render(Game& game, glm::ivec2 framebufferSize);

  struct Stats {
    int drawCalls = 0;
    int meshInstances = 0;  // drawn
    int culled = 0;         // outside the view, not drawn
    int sprites = 0;
  };
  const Stats& LastStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hw::frontend
