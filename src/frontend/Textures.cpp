/*
 * Makes the front end's pictures in code: tiling surface textures and an atlas of icons.
 * MakeTexture picks a pattern function by name and Fill evaluates it at each texel, mostly on top
 * of repeating value noise. Icons are layered shapes given as signed distances, which IconPainter
 * blends into their atlas cells in painting order. WriteIconBake saves the painted atlas as C++
 * source, and a build with HW_BAKED_ICONS gets its atlas from that data instead of painting it.
 */
#include "frontend/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <span>

namespace hw::frontend {

namespace {

constexpr int kSize = 256;

// Unsigned arithmetic wraps, so any coordinates give a repeatable value.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// A random level from 0 to 1 for a grid point. The double modulo also wraps negative coordinates:
// -1 with period 4 becomes 3. The period must be above 0.
float Lattice(int x, int y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  return float(Hash(x, y, seed) & 0xffff) / 65535.0f;
}

// Value noise that repeats every `period` cells across the texture.
float Noise(float u, float v, int period, uint32_t seed) {
  const float x = u * float(period), y = v * float(period);
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  // Smoothstep flattens the slope at the cell borders, which would otherwise show as creases: 0.25
  // becomes 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
  const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Four octaves, each with twice the cells and half the weight of the one before: period 4 gives 4,
// 8, 16 and 32 cells. Whole periods keep the sum tiling, and dividing by the weights' total of
// 0.9375 brings it back to 0 to 1.
float Fbm(float u, float v, int period, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < 4; ++o) {
    sum += Noise(u, v, period << o, seed + uint32_t(o)) * amp;
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Adding 0.5 rounds to the nearest step, and the clamp lets patterns overshoot 1 a little.
uint8_t Byte(float x) {
  return uint8_t(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Samples at texel centres, so u and v stay strictly between 0 and 1 and a product such as int(u *
// 8) never reaches 8. Row 0 holds the lowest v.
Image Fill(const std::function<glm::vec4(float u, float v)>& texel) {
  Image img;
  img.width = img.height = kSize;
  img.rgba.resize(size_t(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const glm::vec4 c = texel((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
      uint8_t* p = &img.rgba[(size_t(y) * kSize + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = Byte(c.a);
    }
  return img;
}

glm::vec4 Grey(float l) {
  return {l, l, l, 1.0f};
}

}  // namespace

// No range check: x and y must lie inside the image.
glm::vec4 Image::At(int x, int y) const {
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Keep this list in step with the branches of MakeTexture.
const std::vector<std::string>& TextureNames() {
  static const std::vector<std::string> names = {"dash", "grass", "noise",   "sand",   "water",
                                                 "wood", "brick", "stripes", "checker"};
  return names;
}

// Averages 2 by 2 blocks, each channel by itself. An odd size drops its last row or column (5 wide
// becomes 2), while a side of 1 stays 1.
Image HalfSize(const Image& img) {
  Image half;
  half.width = std::max(1, img.width / 2);
  half.height = std::max(1, img.height / 2);
  half.rgba.resize(size_t(half.width) * size_t(half.height) * 4);
  const auto texel = [&](int x, int y, int c) {
    // Matters for a side of length 1, where 2 * x + 1 would step outside the image.
    x = std::min(x, img.width - 1);
    y = std::min(y, img.height - 1);
    return unsigned(img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + size_t(c)]);
  };
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x)
      for (int c = 0; c < 4; ++c) {
        const unsigned sum = texel(2 * x, 2 * y, c) + texel(2 * x + 1, 2 * y, c) +
                             texel(2 * x, 2 * y + 1, c) + texel(2 * x + 1, 2 * y + 1, c);
        // Adding 2 before the division rounds to nearest: a sum of 6 gives 2, not 1.
        half.rgba[(size_t(y) * size_t(half.width) + size_t(x)) * 4 + size_t(c)] =
            uint8_t((sum + 2) / 4);
      }
  return half;
}

// The patterns repeat a whole number of times across the texture, so their opposite edges meet
// when it is tiled; a new one has to do the same. An unknown name gives the checker with *known
// set to false, and `known` may be null.
Image MakeTexture(const std::string& name, bool* known) {
  if (known) *known = true;
  if (name == "dash")
    return Fill([](float u, float v) {
      const float t = std::fmod(v * 5.0f, 1.0f);  // five dashes along v
      const bool on = t > 0.15f && t < 0.75f && u > 0.12f && u < 0.88f;
      // The colour stays white where alpha is 0, so texels blended across a dash's edge do not
      // darken.
      return glm::vec4(1.0f, 1.0f, 1.0f, on ? 1.0f : 0.0f);
    });
  if (name == "grass")
    return Fill([](float u, float v) {
      const float n = Fbm(u, v, 4, 11);
      // Specks sit on a 128 grid, so each covers 2 by 2 texels; the threshold picks about 7 in 100
      // of them.
      const float speck = Lattice(int(u * 128), int(v * 128), 128, 5) > 0.93f ? 0.07f : 0.0f;
      const float l = 0.84f + 0.16f * n - speck;
      return glm::vec4(l, l * 1.01f, l * 0.94f, 1.0f);
    });
  if (name == "noise")
    return Fill([](float u, float v) { return Grey(0.78f + 0.22f * Fbm(u, v, 4, 3)); });
  if (name == "sand")
    return Fill([](float u, float v) {
      const float n = Fbm(u, v, 8, 21);
      const float dot = Lattice(int(u * 256), int(v * 256), 256, 9) > 0.96f ? 0.08f : 0.0f;
      return Grey(0.9f + 0.1f * n - dot);
    });
  if (name == "water")
    return Fill([](float u, float v) {
      // Six waves along v, bent sideways by two sine periods across u. Just the crests above 0.93
      // get the glint.
      const float wave = std::sin((v + 0.08f * std::sin(u * 6.2831853f * 2)) * 6.2831853f * 6);
      const float glint = wave > 0.93f ? 0.15f : 0.0f;
      return Grey(0.86f + 0.06f * Fbm(u, v, 4, 7) + glint);
    });
  if (name == "wood")
    return Fill([](float u, float v) {
      // Twelve bands across u, with noise pushing them up to one and a half bands aside.
      const float grain = 0.5f + 0.5f * std::sin((u * 12 + 1.5f * Fbm(u, v, 2, 4)) * 6.2831853f);
      return Grey(0.78f + 0.18f * grain);
    });
  if (name == "brick")
    return Fill([](float u, float v) {
      const int row = int(v * 4);
      // Odd rows move by half a brick. For u = 0.1, v = 0.3 the row is 1 and x is 0.2 + 0.5 = 0.7,
      // inside a brick.
      const float x = std::fmod(u * 2 + (row % 2 ? 0.5f : 0.0f), 1.0f);
      const float y = std::fmod(v * 4, 1.0f);
      const bool mortar = x < 0.04f || x > 0.96f || y < 0.07f || y > 0.93f;
      return mortar ? Grey(0.55f) : Grey(0.86f + 0.12f * Fbm(u, v, 8, 2));
    });
  if (name == "stripes")
    return Fill(
        [](float u, float v) { return Grey(std::fmod(u + v, 0.25f) < 0.125f ? 1.0f : 0.62f); });
  // The checker is both a named pattern and the fallback, so the name is compared just to report
  // which case this is.
  if (known) *known = name == "checker";
  return Fill([](float u, float v) { return Grey((int(u * 8) + int(v * 8)) % 2 ? 1.0f : 0.3f); });
}

// ---------------------------------------------------------------------------------------------
// Icons: each is painted with signed distance shapes in a cell's own coordinates (-1 to 1,
// y up); one unit is 64 pixels.

namespace {

using Shape = std::function<float(glm::vec2)>;

// Shapes return a distance in cell units: negative inside, 0 on the edge, positive outside. With
// that, std::min joins two shapes, std::max intersects them, and std::max with a negated shape
// cuts it out.
float Circle(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}
// h is the half size with the rounding included: r rounds the corners without making the box
// larger.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r = 0) {
  const glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A line with round ends and half width r. The ends a and b must differ, since their squared
// distance is a divisor.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
// A convex or concave polygon (even-odd), counter-clockwise or not. (A span: the painter calls
// it for every pixel of a cell, a vector of corners would be made each time.)
float Polygon(glm::vec2 p, std::span<const glm::vec2> v) {
  // d stays a squared distance until the end, which saves a root per edge. There must be at least
  // one corner.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // Each edge crossed by a ray from p flips the sign. The height test includes one end of an
    // edge and leaves out the other, so a corner level with p is not counted twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Lets the shapes write their corners in braces; the list outlives the call it is passed to.
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> v) {
  return Polygon(p, std::span<const glm::vec2>(v.begin(), v.size()));
}
// Turns the point clockwise (90 degrees take {0, 1} to {1, 0}), so a shape evaluated at the result
// appears turned counter-clockwise.
glm::vec2 Rotate(glm::vec2 p, float degrees) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

glm::vec4 Rgb(uint32_t hex, float a = 1.0f) {
  return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f,
          float(hex & 255) / 255.0f, a};
}

// Paints into one cell of an image it only refers to: the image must outlive the painter and
// already have its full size, because Paint writes without checking bounds.
class IconPainter {
 public:
  // Paint's scale of 64 is half of this and the atlas's uv are computed with a literal 128, so a
  // new size must change all three.
  static constexpr int kCell = 128;
  IconPainter(Image& image, int cellX, int cellY)
      : image_(image), x0_(cellX * kCell), y0_(cellY * kCell) {}
  void Paint(const Shape& shape, glm::vec4 color) {
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        // Pixel centres run from -0.992 to 0.992, and row 0 is the bottom of the icon.
        const glm::vec2 p((float(x) + 0.5f) / 64.0f - 1.0f, (float(y) + 0.5f) / 64.0f - 1.0f);
        // Distance times 64 is in pixels, so the edge fades over one pixel: half covered on the
        // line, full half a pixel inside. Shapes must therefore return true distances near their
        // edges.
        const float cover = std::clamp(0.5f - shape(p) * 64.0f, 0.0f, 1.0f) * color.a;
        if (cover <= 0) continue;
        uint8_t* px = &image_.rgba[(size_t(y0_ + y) * image_.width + (x0_ + x)) * 4];
        const float da = float(px[3]) / 255.0f;
        const float oa = cover + da * (1 - cover);
        for (int i = 0; i < 3; ++i) {
          const float dst = float(px[i]) / 255.0f;
          // Blends over what is there and divides by the new alpha, keeping the colour
          // unpremultiplied. Half cover on an empty pixel stores the full colour with alpha 0.5,
          // so edges do not turn dark.
          px[i] = Byte((color[i] * cover + dst * da * (1 - cover)) / std::max(oa, 1e-6f));
        }
        px[3] = Byte(oa);
      }
  }

 private:
  Image& image_;
  int x0_, y0_;
};

void Speaker(IconPainter& p, glm::vec4 c) {
  p.Paint([](glm::vec2 q) { return Box(q, {-0.55f, 0}, {0.18f, 0.22f}, 0.04f); }, c);
  p.Paint(
      [](glm::vec2 q) {
        return Polygon(q, {{-0.45f, 0.22f}, {0.05f, 0.62f}, {0.05f, -0.62f}, {-0.45f, -0.22f}});
      },
      c);
}

void Phone(IconPainter& p, glm::vec4 c) {
  p.Paint(
      [](glm::vec2 q) {
        const float outer = Box(q, {0, 0}, {0.32f, 0.58f}, 0.12f);
        // The screen is cut out of the body, so it stays transparent.
        return std::max(outer, -Box(q, {0, 0.02f}, {0.2f, 0.42f}, 0.04f));
      },
      c);
}

}  // namespace

// Every icon painted, as MakeIconAtlas hands them out where nothing was baked.
IconAtlas PaintIconAtlas() {
  IconAtlas atlas;
  atlas.image.width = 8 * IconPainter::kCell;
  // Two rows of eight cells, and the sixteen icons below fill them: another icon needs a taller
  // image, or its painting would run past the pixels.
  atlas.image.height = 2 * IconPainter::kCell;
  atlas.image.rgba.assign(size_t(atlas.image.width) * atlas.image.height * 4, 0);
  int index = 0;
  // Hands out cells left to right, then the next row, so the order of calls sets the layout. The
  // tenth call has index 9, column 1 of row 1, and gets uv 0.125, 0.5 to 0.25, 1.
  auto cell = [&](const char* name) {
    const int cx = index % 8, cy = index / 8;
    ++index;
    const float w = float(atlas.image.width), h = float(atlas.image.height);
    atlas.cells[name] = {cx * 128 / w, cy * 128 / h, (cx + 1) * 128 / w, (cy + 1) * 128 / h};
    return IconPainter(atlas.image, cx, cy);
  };
  const glm::vec4 white(1.0f);
  {
    IconPainter p = cell("coin");
    // This darker disc sits 0.08 lower than the next one, which leaves a rim of about 5 pixels
    // showing beneath it.
    p.Paint([](glm::vec2 q) { return Circle(q, {0, -0.06f}, 0.86f); }, Rgb(0xC98A12));
    p.Paint([](glm::vec2 q) { return Circle(q, {0, 0.02f}, 0.86f); }, Rgb(0xF7C531));
    p.Paint(
        [](glm::vec2 q) {
          // The absolute distance less 0.05 turns a disc into a ring, here between radius 0.57 and
          // 0.67.
          return std::abs(Circle(q, {0, 0.02f}, 0.62f)) - 0.05f;
        },
        Rgb(0xE0A21C));
    p.Paint([](glm::vec2 q) { return Box(q, {0, 0.02f}, {0.1f, 0.36f}, 0.08f); }, Rgb(0xE0A21C));
    p.Paint([](glm::vec2 q) { return Circle(q, {-0.38f, 0.42f}, 0.12f); }, Rgb(0xFFF1B8, 0.9f));
  }
  {
    IconPainter p = cell("wood");
    p.Paint([](glm::vec2 q) { return Box(q, {-0.2f, 0}, {0.62f, 0.42f}, 0.1f); }, Rgb(0x8E5630));
    p.Paint(
        [](glm::vec2 q) {
          return Box(q, {-0.25f, 0.2f}, {0.5f, 0.05f}, 0.05f);
        },
        Rgb(0x6F3F20));
    p.Paint([](glm::vec2 q) { return Circle(q, {0.45f, 0}, 0.44f); }, Rgb(0x7A4524));
    p.Paint([](glm::vec2 q) { return Circle(q, {0.45f, 0}, 0.36f); }, Rgb(0xE9BD83));
    p.Paint(
        [](glm::vec2 q) {
          return std::abs(Circle(q, {0.45f, 0}, 0.2f)) - 0.035f;
        },
        Rgb(0xC48B52));
  }
  {
    IconPainter p = cell("stone");
    const std::vector<glm::vec2> rock = {{-0.8f, -0.45f}, {-0.55f, 0.35f}, {-0.05f, 0.7f},
                                         {0.6f, 0.45f},   {0.85f, -0.2f},  {0.45f, -0.62f},
                                         {-0.35f, -0.65f}};
    // Subtracting from a distance grows the shape and rounds its corners. Capturing by reference
    // works because Paint is done with the shape when it returns.
    p.Paint([&](glm::vec2 q) { return Polygon(q, rock) - 0.04f; }, Rgb(0x6E7682));
    p.Paint(
        [](glm::vec2 q) {
          return Polygon(q, {{-0.55f, 0.3f}, {-0.05f, 0.62f}, {0.5f, 0.4f}, {0.05f, 0.05f}});
        },
        Rgb(0xB7C0CB));
    p.Paint(
        [](glm::vec2 q) {
          return Polygon(q, {{0.05f, 0.05f}, {0.5f, 0.4f}, {0.75f, -0.2f}, {0.35f, -0.5f}});
        },
        Rgb(0x959FAB));
  }
  {
    IconPainter p = cell("plank");
    for (float y : {-0.3f, 0.3f}) {
      p.Paint([y](glm::vec2 q) { return Box(q, {0, y}, {0.85f, 0.24f}, 0.06f); }, Rgb(0xB9834E));
      p.Paint(
          [y](glm::vec2 q) {
            return Box(q, {0, y + 0.03f}, {0.8f, 0.18f}, 0.04f);
          },
          Rgb(0xE3B57A));
      p.Paint(
          [y](glm::vec2 q) {
            return Box(q, {-0.1f, y + 0.04f}, {0.5f, 0.025f});
          },
          Rgb(0xC99560));
    }
  }
  {
    IconPainter p = cell("brick");
    p.Paint([](glm::vec2 q) { return Box(q, {0, -0.05f}, {0.82f, 0.42f}, 0.08f); }, Rgb(0x9C3322));
    p.Paint([](glm::vec2 q) { return Box(q, {0, 0.02f}, {0.78f, 0.34f}, 0.06f); }, Rgb(0xD8573A));
    p.Paint([](glm::vec2 q) { return Box(q, {0, 0.26f}, {0.7f, 0.04f}, 0.04f); }, Rgb(0xEE8A6A));
  }
  {
    IconPainter p = cell("arrow");
    p.Paint(
        [](glm::vec2 q) {
          // The shaft ends at y = 0.1, above the head's base at 0.05, so the two overlap without a
          // seam.
          return std::min(Box(q, {0, -0.35f}, {0.2f, 0.45f}, 0.05f),
                          Polygon(q, {{-0.62f, 0.05f}, {0, 0.8f}, {0.62f, 0.05f}}));
        },
        white);
  }
  {
    IconPainter p = cell("sound");
    Speaker(p, white);
    for (float r : {0.38f, 0.62f})
      p.Paint(
          [r](glm::vec2 q) {
            // Rings cut to the part right of x = 0.12, leaving arcs in front of the speaker.
            return std::max(std::abs(Circle(q, {0.0f, 0}, r)) - 0.06f, -(q.x - 0.12f));
          },
          white);
  }
  {
    IconPainter p = cell("mute");
    Speaker(p, white);
    p.Paint(
        [](glm::vec2 q) {
          return std::min(Segment(q, {0.3f, -0.28f}, {0.8f, 0.28f}, 0.07f),
                          Segment(q, {0.3f, 0.28f}, {0.8f, -0.28f}, 0.07f));
        },
        white);
  }
  {
    IconPainter p = cell("vibration");
    Phone(p, white);
    for (float s : {-1.0f, 1.0f})
      p.Paint(
          [s](glm::vec2 q) {
            return std::min(Segment(q, {s * 0.55f, -0.3f}, {s * 0.55f, 0.3f}, 0.05f),
                            Segment(q, {s * 0.75f, -0.18f}, {s * 0.75f, 0.18f}, 0.05f));
          },
          white);
  }
  {
    IconPainter p = cell("vibration-off");
    Phone(p, white);
    p.Paint([](glm::vec2 q) { return Segment(q, {-0.7f, -0.7f}, {0.7f, 0.7f}, 0.07f); }, white);
  }
  {
    IconPainter p = cell("hand");
    p.Paint([](glm::vec2 q) { return Segment(q, {-0.05f, 0.0f}, {-0.05f, 0.7f}, 0.14f); }, white);
    p.Paint([](glm::vec2 q) { return Box(q, {0.12f, -0.35f}, {0.36f, 0.36f}, 0.2f); }, white);
    p.Paint(
        [](glm::vec2 q) {
          return std::abs(Circle(q, {-0.05f, 0.7f}, 0.3f)) - 0.03f;
        },
        Rgb(0xFFFFFF, 0.6f));
  }
  {
    IconPainter p = cell("star");
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
      // Ten corners 36 degrees apart from the top, alternating between radius 0.9 and 0.4, give
      // five points.
      const float a = glm::radians(90.0f + 36.0f * float(i)), r = i % 2 ? 0.4f : 0.9f;
      star.push_back({r * std::cos(a), r * std::sin(a) - 0.05f});
    }
    p.Paint([star](glm::vec2 q) { return Polygon(q, star) - 0.04f; }, Rgb(0xE3A514));
    // The same star, shrunk where the one below was grown, which leaves a border 0.08 wide.
    p.Paint([star](glm::vec2 q) { return Polygon(q, star) + 0.04f; }, Rgb(0xFFD54A));
  }
  {
    IconPainter p = cell("tick");
    p.Paint([](glm::vec2 q) { return Circle(q, {0, 0}, 0.85f); }, Rgb(0x4CB847));
    p.Paint(
        [](glm::vec2 q) {
          return std::min(Segment(q, {-0.42f, 0.0f}, {-0.12f, -0.32f}, 0.11f),
                          Segment(q, {-0.12f, -0.32f}, {0.45f, 0.35f}, 0.11f));
        },
        white);
  }
  {
    IconPainter p = cell("lock");
    p.Paint(
        [](glm::vec2 q) {
          return std::max(std::abs(Circle(q, {0, 0.2f}, 0.36f)) - 0.1f, -(q.y - 0.15f));
        },
        white);
    p.Paint([](glm::vec2 q) { return Box(q, {0, -0.3f}, {0.55f, 0.42f}, 0.12f); }, white);
  }
  {
    IconPainter p = cell("truck");
    p.Paint(
        [](glm::vec2 q) {
          return Box(q, {-0.25f, 0.05f}, {0.55f, 0.35f}, 0.08f);
        },
        Rgb(0xF2A93B));
    p.Paint(
        [](glm::vec2 q) {
          return Box(q, {0.55f, -0.05f}, {0.28f, 0.25f}, 0.08f);
        },
        Rgb(0xE2553E));
    p.Paint([](glm::vec2 q) { return Box(q, {0.6f, 0.05f}, {0.14f, 0.1f}, 0.03f); }, Rgb(0xBFE6F5));
    for (float x : {-0.5f, 0.45f}) {
      p.Paint([x](glm::vec2 q) { return Circle(q, {x, -0.38f}, 0.2f); }, Rgb(0x33363D));
      p.Paint([x](glm::vec2 q) { return Circle(q, {x, -0.38f}, 0.08f); }, Rgb(0xC9CED6));
    }
  }
  {
    IconPainter p = cell("gear");
    p.Paint(
        [](glm::vec2 q) {
          float d = Circle(q, {0, 0}, 0.58f);
          for (int i = 0; i < 8; ++i)
            d = std::min(d, Box(Rotate(q, 45.0f * float(i)), {0, 0.66f}, {0.13f, 0.18f}, 0.04f));
          // The hole is cut last, after disc and teeth are joined. The teeth start at radius 0.48,
          // inside the disc's 0.58, so they are attached to it.
          return std::max(d, -Circle(q, {0, 0}, 0.24f));
        },
        white);
  }
  return atlas;
}

#ifdef HW_BAKED_ICONS
#include "BakedIcons.inc"  // kBakedIcon*: written by WriteIconBake at build time
// The names and the pixel layout read here must match what WriteIconBake writes.
IconAtlas MakeIconAtlas() {
  IconAtlas atlas;
  atlas.image.width = kBakedIconWidth;
  atlas.image.height = kBakedIconHeight;
  const auto* pixels = reinterpret_cast<const uint8_t*>(kBakedIconPixels);
  atlas.image.rgba.assign(pixels, pixels + size_t(kBakedIconWidth) * kBakedIconHeight * 4);
  for (const BakedIconCell& c : kBakedIconCells) atlas.cells[c.name] = {c.u0, c.v0, c.u1, c.v1};
  return atlas;
}
#else
IconAtlas MakeIconAtlas() {
  return PaintIconAtlas();
}
#endif

// Calls PaintIconAtlas directly, so the output comes from the painting code even in a build that
// already carries baked icons.
bool WriteIconBake(const std::string& path, std::string* error) {
  const IconAtlas atlas = PaintIconAtlas();
  std::string text =
      "// Generated at build time by WriteIconBake (frontend/Textures.cpp): the icon atlas.\n"
      "struct BakedIconCell {\n  const char* name;\n  float u0, v0, u1, v1;\n};\n";
  char line[256];
  std::snprintf(line, sizeof line, "constexpr int kBakedIconWidth = %d, kBakedIconHeight = %d;\n",
                atlas.image.width, atlas.image.height);
  text += line;
  text += "const BakedIconCell kBakedIconCells[] = {\n";
  for (const auto& [name, uv] : atlas.cells) {
    // %a writes floats in hexadecimal, so the uv read back exactly: 0.125 becomes 0x1p-3f.
    std::snprintf(line, sizeof line, "    {\"%s\", %af, %af, %af, %af},\n", name.c_str(),
                  double(uv.x), double(uv.y), double(uv.z), double(uv.w));
    text += line;
  }
  text += "};\nconst char kBakedIconPixels[] =\n    \"";
  size_t n = 0;
  for (uint8_t b : atlas.image.rgba) {
    // A hex escape takes in as many hex digits as follow it. Here the next character is a
    // backslash or a quote, so each escape ends after its two digits.
    std::snprintf(line, sizeof line, "\\x%02x", b);
    text += line;
    // Starts a new literal every 32 bytes, but not after the last byte, where the closing quote
    // follows.
    if (++n % 32 == 0 && n < atlas.image.rgba.size()) text += "\"\n    \"";
  }
  text += "\";\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered data may reach the disk only on closing, so a failed close counts as a failed write.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

}  // namespace hw::frontend
