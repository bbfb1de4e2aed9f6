#include "frontend/FontAtlas.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

// the single-file library is not ours: its warnings stay out of our build
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include "stb_truetype.h"
#pragma GCC diagnostic pop

namespace hw::frontend {

struct FontAtlas::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1;                             // font units to base pixels
  float ascent = 0, descent = 0, lineGap = 0;  // base pixels
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  DecodeUtf8(text, out);
  return out;
}

void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
  out.clear();
  out.reserve(text.size());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      extra = 0;
      cp = c;
    } else if ((c >> 5) == 6) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c >> 4) == 14) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c >> 3) == 30) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = i + extra < n;
    for (size_t k = 1; ok && k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d >> 6) != 2)
        ok = false;
      else
        cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
}

namespace {
const char* const kFaceFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
}  // namespace

bool FontAtlas::Load(std::string* error, bool useBake) {
  pixels_.assign(size_t(width_) * height_, 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  for (auto& g : glyphs_) g.clear();
  for (auto& t : tried_) t.clear();
  if (!LoadFaces(error)) return false;
  loadedBaked_ = useBake && CopyBake();
  if (loadedBaked_) return true;
  for (int b = 0; b < 2; ++b)
    for (uint32_t c = 32; c < 127; ++c)
      if (!Bake(b == 1, c, error)) return false;
  return true;
}

bool FontAtlas::LoadFaces(std::string* error) {
  const char* const* files = kFaceFiles;
  for (int b = 0; b < 2; ++b) {
    auto face = std::make_unique<Face>();
    const std::string path = std::string(kFontDir) + files[b];
    std::ifstream in(path, std::ios::binary);
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->data.empty() || !stbtt_InitFont(&face->info, face->data.data(),
                                              stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
      if (error) *error = "cannot read the font " + path + " (Debian package fonts-dejavu-core)";
      return false;
    }
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBaseSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->ascent = float(ascent) * face->scale;
    face->descent = float(descent) * face->scale;
    face->lineGap = float(gap) * face->scale;
    faces_[b] = std::move(face);
  }
  return true;
}

#ifdef HW_BAKED_FONT
#include "BakedFont.inc"  // kBaked*: written by WriteBake at build time
bool FontAtlas::CopyBake() {
  if (kBakedBaseSize != kBaseSize || kBakedPadding != kPadding || kBakedWidth != width_ ||
      kBakedHeight != height_ || kBakedFaceBytes[0] != faces_[0]->data.size() ||
      kBakedFaceBytes[1] != faces_[1]->data.size())
    return false;
  const unsigned char* pixels = kBakedPixels;
  for (const BakedGlyph& b : kBakedGlyphs) {
    Glyph g;
    g.advance = b.advance;
    g.offset = {b.offsetX, b.offsetY};
    g.size = {float(b.w), float(b.h)};
    g.uv = {b.u0, b.v0, b.u1, b.v1};
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) pixels_[size_t(b.y + y) * width_ + b.x + x] = *pixels++;
    glyphs_[b.bold][b.codepoint] = g;
  }
  shelfX_ = kBakedShelf[0];
  shelfY_ = kBakedShelf[1];
  shelfHeight_ = kBakedShelf[2];
  dirty_ = true;
  return true;
}
#else
bool FontAtlas::CopyBake() {
  return false;
}
#endif

bool FontAtlas::WriteBake(const std::string& path, std::string* error) {
  FontAtlas atlas;
  atlas.pixels_.assign(size_t(atlas.width_) * atlas.height_, 0);
  if (!atlas.LoadFaces(error)) return false;
  std::string glyphs, pixels;
  char line[512];
  size_t texels = 0;
  for (int b = 0; b < 2; ++b)
    for (uint32_t c = 32; c < 127; ++c) {
      const int shelfX = atlas.shelfX_, shelfY = atlas.shelfY_;
      if (!atlas.Bake(b == 1, c, error)) return false;
      auto it = atlas.glyphs_[b].find(c);
      if (it == atlas.glyphs_[b].end()) continue;  // not in the font
      const Glyph& g = it->second;
      // where Bake put it: the shelf it started, or the next one
      const int w = int(g.size.x), h = int(g.size.y);
      const int x = w > 0 ? int(std::lround(g.uv.x * float(atlas.width_))) : shelfX;
      const int y = h > 0 ? int(std::lround(g.uv.w * float(atlas.height_))) : shelfY;
      std::snprintf(line, sizeof line,
                    "    {%d, %uu, %af, %af, %af, %d, %d, %d, %d, %af, %af, %af, %af},\n", b, c,
                    double(g.advance), double(g.offset.x), double(g.offset.y), x, y, w, h,
                    double(g.uv.x), double(g.uv.y), double(g.uv.z), double(g.uv.w));
      glyphs += line;
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          std::snprintf(line, sizeof line, "\\x%02x",
                        atlas.pixels_[size_t(y + row) * atlas.width_ + x + col]);
          pixels += line;
          if (++texels % 24 == 0) pixels += "\"\n    \"";
        }
    }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  std::fprintf(out,
               "// The ASCII glyphs of the font atlas, made at build time by FontAtlas::WriteBake "
               "from\n// %s%s and %s%s. Generated: do not edit.\n",
               kFontDir, kFaceFiles[0], kFontDir, kFaceFiles[1]);
  std::fprintf(out,
               "namespace {\nconstexpr float kBakedBaseSize = %af;\nconstexpr int kBakedPadding = "
               "%d, kBakedWidth = %d, kBakedHeight = %d;\nconstexpr size_t kBakedFaceBytes[2] = "
               "{%zu, %zu};\nconstexpr int kBakedShelf[3] = {%d, %d, %d};\n",
               double(kBaseSize), kPadding, atlas.width_, atlas.height_,
               atlas.faces_[0]->data.size(), atlas.faces_[1]->data.size(), atlas.shelfX_,
               atlas.shelfY_, atlas.shelfHeight_);
  std::fprintf(out,
               "struct BakedGlyph {\n  int bold;\n  uint32_t codepoint;\n  float advance, offsetX, "
               "offsetY;\n  int x, y, w, h;  // in the atlas\n  float u0, v0, u1, v1;\n};\n"
               "constexpr BakedGlyph kBakedGlyphs[] = {\n%s};\n",
               glyphs.c_str());
  std::fprintf(out, "// the glyphs' texels, row by row, in the order above\n");
  std::fprintf(out, "constexpr unsigned char kBakedPixels[] =\n    \"%s\";\n}  // namespace\n",
               pixels.c_str());
  const bool ok = std::fclose(out) == 0;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

bool FontAtlas::Bake(bool bold, uint32_t cp, std::string* error) {
  Face& face = *faces_[bold ? 1 : 0];
  auto& glyphs = glyphs_[bold ? 1 : 0];
  const int index = stbtt_FindGlyphIndex(&face.info, int(cp));
  if (index == 0 && cp != 32) return true;  // not in the font: Find falls back to "?"
  int advance, lsb;
  stbtt_GetGlyphHMetrics(&face.info, index, &advance, &lsb);
  Glyph g;
  g.advance = float(advance) * face.scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, face.scale, index, kPadding, 128,
                                         128.0f / kPadding, &w, &h, &xoff, &yoff);
  if (sdf) {
    if (shelfX_ + w + 1 > width_) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    if (shelfY_ + h > height_) {
      stbtt_FreeSDF(sdf, nullptr);
      if (error) *error = "the font atlas is full";
      return false;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels_[size_t(shelfY_ + y) * width_ + shelfX_ + x] = sdf[y * w + x];
    stbtt_FreeSDF(sdf, nullptr);
    // atlas rows run from the top; the glyph's top row is at yoff below the baseline
    g.offset = {float(xoff), -float(yoff + h)};
    g.size = {float(w), float(h)};
    g.uv = {float(shelfX_) / width_, float(shelfY_ + h) / height_, float(shelfX_ + w) / width_,
            float(shelfY_) / height_};
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    dirty_ = true;
  }
  glyphs[cp] = g;
  return true;
}

const FontAtlas::Glyph& FontAtlas::Find(bool bold, uint32_t cp) {
  const int b = bold ? 1 : 0;
  auto it = glyphs_[b].find(cp);
  if (it != glyphs_[b].end()) return it->second;
  static const Glyph none;
  // a character met for the first time; `tried_` makes one the font lacks cost one look-up
  if (faces_[b] && tried_[b].insert(cp).second && Bake(bold, cp, nullptr)) {
    it = glyphs_[b].find(cp);
    if (it != glyphs_[b].end()) return it->second;
  }
  auto q = glyphs_[b].find('?');
  return q != glyphs_[b].end() ? q->second : none;
}

float FontAtlas::Kerning(bool bold, uint32_t a, uint32_t b) const {
  const Face* f = faces_[bold ? 1 : 0].get();
  if (!f) return 0;
  return float(stbtt_GetCodepointKernAdvance(&f->info, int(a), int(b))) * f->scale;
}

float FontAtlas::Ascent(bool bold) const {
  const Face* f = faces_[bold ? 1 : 0].get();
  return f ? f->ascent : kBaseSize * 0.76f;
}

float FontAtlas::LineHeight(bool bold) const {
  const Face* f = faces_[bold ? 1 : 0].get();
  return f ? f->ascent - f->descent + f->lineGap : kBaseSize * 1.16f;
}

float FontAtlas::Advance(bool bold, const std::vector<uint32_t>& cps, size_t from, size_t to) {
  float w = 0;
  for (size_t i = from; i < to; ++i) {
    w += Find(bold, cps[i]).advance;
    if (i + 1 < to) w += Kerning(bold, cps[i], cps[i + 1]);
  }
  return w;
}

std::span<const FontAtlas::Line> FontAtlas::Layout(const std::string& text, bool bold, float size,
                                                   float maxWidth) {
  const float k = size / kBaseSize;
  const float limit = maxWidth > 0 ? maxWidth / k : 0;
  size_t count = 0;
  std::vector<uint32_t>& all = decoded_;
  DecodeUtf8(text, all);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = start;
    while (end < all.size() && all[end] != '\n') ++end;
    // one paragraph [start, end): break between words when it is too wide
    size_t lineStart = start;
    while (true) {
      size_t lineEnd = end;
      if (limit > 0 && Advance(bold, all, lineStart, end) > limit) {
        size_t lastSpace = lineStart;
        for (size_t i = lineStart; i < end; ++i) {
          if (all[i] == ' ' && i > lineStart) {
            if (Advance(bold, all, lineStart, i) > limit) break;
            lastSpace = i;
          }
        }
        if (lastSpace > lineStart) lineEnd = lastSpace;
      }
      if (count == lines_.size()) lines_.emplace_back();
      Line& line = lines_[count++];
      line.codepoints.assign(all.begin() + long(lineStart), all.begin() + long(lineEnd));
      line.width = Advance(bold, all, lineStart, lineEnd) * k;
      if (lineEnd >= end) break;
      lineStart = lineEnd + 1;  // the space that broke the line goes
    }
    start = end + 1;
  }
  return {lines_.data(), count};
}

}  // namespace hw::frontend
