#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Asset.h"

namespace hw {

// A shared surface look (asset): every renderer that uses it changes when it changes, as a
// shared material should. The front end multiplies `color` with `texture`, a procedural texture
// by name ("" none; see the front end's texture list: "dash", "grass", "noise", "checker",
// "water", "wood", "brick", "stripes", "sand"). Texture coordinates are scaled by
// `textureTiling` and moved by `textureOffset`. A colour with alpha below 1 draws see-through;
// texels with alpha below 0.5 are cut out (dashes).
class Material : public Asset {
  HW_ASSET(Material)
 public:
  void Reflect(Fields& fields) override;

  // look
  const glm::vec4& Color() const { return color; }
  void SetColor(const glm::vec4& c) { color = c; }
  const std::string& Texture() const { return texture; }
  const glm::vec2& TextureTiling() const { return textureTiling; }  // the main texture's scale
  void SetTextureTiling(const glm::vec2& tiling) { textureTiling = tiling; }
  const glm::vec2& TextureOffset() const { return textureOffset; }
  bool Transparent() const { return color.a < 1.0f; }

  glm::vec4 color{1.0f};
  std::string texture;
  glm::vec2 textureTiling{1.0f};
  glm::vec2 textureOffset{0.0f};
  bool unlit = false;  // full colour, no light (water sparkle, markers)
};

}  // namespace hw
