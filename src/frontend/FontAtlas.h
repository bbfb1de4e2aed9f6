#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hw::frontend {

// DejaVu Sans, regular and bold, as signed distance glyphs in one atlas, so text is crisp at
// any size and can carry an outline. Glyphs are made at a base size of kBaseSize pixels per em:
// ASCII when loading, any other character the first time it is asked for (the atlas is then
// Dirty until the renderer has uploaded it again). A character the font lacks shows as "?".
//
// Making the ASCII glyphs is most of a window's start, so a build may make them once: WriteBake
// writes them as a C++ file, and a FontAtlas.cpp compiled with HW_BAKED_FONT (the file on its
// include path, see cmake/FontBake.cmake) copies them in when the font files are the ones they
// were made from, and makes them itself otherwise.
class FontAtlas {
 public:
  static constexpr float kBaseSize = 48.0f;  // pixels per em of the atlas glyphs
  static constexpr int kPadding = 8;         // distance field reach, base pixels
  static constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

  FontAtlas();
  ~FontAtlas();

  // loading: false with a message naming the missing file; `useBake` false makes every glyph
  bool Load(std::string* error, bool useBake = true);
  bool LoadedBaked() const { return loadedBaked_; }  // the ASCII glyphs came from the bake
  // the ASCII glyphs of both faces as the C++ file HW_BAKED_FONT reads; false with a message
  static bool WriteBake(const std::string& path, std::string* error);

  struct Glyph {
    float advance = 0;             // base pixels
    glm::vec2 offset{0}, size{0};  // quad from the pen position, base pixels, y up
    glm::vec4 uv{0};               // u0, v0, u1, v1
  };
  const Glyph& Find(bool bold, uint32_t codepoint);
  float Kerning(bool bold, uint32_t left, uint32_t right) const;  // base pixels
  float Ascent(bool bold) const;                                  // base pixels above the baseline
  float LineHeight(bool bold) const;
  // The distance field change per base pixel (outline widths convert through this).
  static constexpr float DistancePerPixel() { return (128.0f / kPadding) / 255.0f; }

  // Lines of `text` at `size` (pixels or units per em), broken at "\n" and, when
  // maxWidth > 0, between words that would pass it. The lines live in the atlas until the next
  // Layout, which reuses their storage: a frame's text makes no allocation once seen.
  struct Line {
    std::vector<uint32_t> codepoints;
    float width = 0;
  };
  std::span<const Line> Layout(const std::string& text, bool bold, float size, float maxWidth);

  // the atlas: one byte per texel (the distance), rows from the top
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

 private:
  struct Face;
  bool Bake(bool bold, uint32_t codepoint, std::string* error);
  bool LoadFaces(std::string* error);
  bool CopyBake();  // the build's ASCII glyphs, when they fit the faces loaded
  float Advance(bool bold, const std::vector<uint32_t>& cps, size_t from, size_t to);

  std::vector<uint32_t> decoded_;  // Layout's working space
  std::vector<Line> lines_;        // the last Layout's lines, and spare ones
  std::unique_ptr<Face> faces_[2];
  std::unordered_map<uint32_t, Glyph> glyphs_[2];
  std::unordered_set<uint32_t> tried_[2];
  int width_ = 2048, height_ = 1024;
  std::vector<uint8_t> pixels_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool dirty_ = false, loadedBaked_ = false;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out);  // into `out`, cleared first

}  // namespace hw::frontend
