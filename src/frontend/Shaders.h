#pragma once
#include <string>

namespace hw::frontend {

// The two programs of the renderer. Their sources are written once for GLSL 3.30 core and
// GLSL ES 3.00; only the first line differs (ShaderPrelude).
//
// Mesh program: lit, instanced primitive meshes. Per vertex: position (0), normal (1), uv (2);
// per instance: the model matrix's four columns (3 to 6) and a colour (7). A textured variant
// samples uTexture at the tiled uv; a plain one (no texture) is the lit colour alone.
struct MeshProgram {
  unsigned id = 0;
  int viewProj = -1, texture = -1, lightDir = -1, sunColor = -1, skyColor = -1, groundColor = -1,
      unlit = -1;
};

// Sprite program: every flat thing (interface, text, icons, particles, trails, blob shadows).
// Per vertex: position (0), uv (1), colour (2), local position and half size in pixels (3),
// shape parameters (4: mode, corner radius, border or outline, fill), second colour (5). All
// but position, uv and local position must be the same at a quad's four corners: they are not
// interpolated.
struct SpriteProgram {
  unsigned id = 0;
  int viewProj = -1, font = -1, icons = -1;
};

// Shape modes of the sprite program.
enum SpriteMode {
  kSpriteSolid = 0,
  kSpriteText = 1,
  kSpriteRounded = 2,
  kSpriteIcon = 3,
  kSpriteSoft = 4
};

const char* ShaderPrelude(bool gles);
// cutOut: texels with alpha below 0.5 are dropped. Only cut-out textures use that variant, since
// a shader that may discard keeps the rasteriser from rejecting hidden pixels early. Without
// `textured`, the plain variant (cutOut is then ignored).
bool BuildMeshProgram(MeshProgram& program, bool gles, bool cutOut, std::string* error,
                      bool textured = true);
bool BuildSpriteProgram(SpriteProgram& program, bool gles, std::string* error);

}  // namespace hw::frontend
