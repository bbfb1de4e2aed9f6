#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace hw::frontend {

// An RGBA8 picture, rows from the bottom (texture order).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  glm::vec4 At(int x, int y) const;  // 0 to 1
};

// The next smaller mip level: half the size in each direction (at least 1), each texel the
// rounded average of the 2 x 2 it covers (a side of one texel repeats it; an odd side leaves
// its last column or row out, as GL's own halving does).
// Made on the CPU because a software rasteriser makes mip levels by compiling and running a
// drawing pass, which was a good part of the window's start-up.
Image HalfSize(const Image& img);

// The procedural textures that materials name, all seamless 256 x 256:
//   "dash"     five white dashes along v with cut-out gaps (a guide line 10 units long at
//              tiling 1 shows a dash every 2 units)
//   "grass", "noise", "sand", "water", "wood", "brick", "stripes", "checker"
//              mostly light greys that tint the material's colour with a pattern
// Returns false in `known` (and a checker) for a name not in the list.
Image MakeTexture(const std::string& name, bool* known = nullptr);
const std::vector<std::string>& TextureNames();

// The icon pictures that sprites name (Sprite.h), one 128-pixel cell each.
struct IconAtlas {
  Image image;
  std::map<std::string, glm::vec4> cells;  // name: (u0, v0, u1, v1)
};
// The atlas as the build baked it (HW_BAKED_ICONS, BakedIcons.inc), else painted now.
IconAtlas MakeIconAtlas();
IconAtlas PaintIconAtlas();  // every icon painted: some milliseconds at a window's start
// Writes the painted atlas as C++ (the build's bake, cmake/FontBake.cmake); false with a reason
// when the file cannot be written.
bool WriteIconBake(const std::string& path, std::string* error);

}  // namespace hw::frontend
