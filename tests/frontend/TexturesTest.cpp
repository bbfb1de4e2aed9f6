#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/Textures.h"

namespace hw::frontend {
namespace {

// A picture from rows of grey values (bottom row first), blue 0 and alpha 255 throughout, so a
// channel mixed up with another shows.
Image Grey(int width, const std::vector<std::vector<int>>& rows) {
  Image img;
  img.width = width;
  img.height = int(rows.size());
  for (const auto& row : rows)
    for (int v : row)
      for (int c : {v, v, 0, 255}) img.rgba.push_back(uint8_t(c));
  return img;
}

std::vector<int> Red(const Image& img) {
  std::vector<int> out;
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    EXPECT_EQ(img.rgba[i + 1], img.rgba[i]) << "texel " << i / 4;
    EXPECT_EQ(img.rgba[i + 2], 0) << "texel " << i / 4;
    EXPECT_EQ(img.rgba[i + 3], 255) << "texel " << i / 4;
    out.push_back(img.rgba[i]);
  }
  return out;
}

// Each smaller level averages the 2 x 2 texels it covers, rounded; a side of one texel repeats
// it, an odd side leaves its last one out, and a level never drops below one texel.
TEST(Textures, HalfSizeAveragesTheTexelsEachCovers) {
  struct Case {
    const char* name;
    Image in;
    int width, height;
    std::vector<int> red;
  };
  const Case cases[] = {
      {"even",
       Grey(4, {{0, 4, 8, 8}, {0, 4, 8, 8}, {100, 100, 1, 2}, {100, 100, 2, 2}}),
       2,
       2,
       {2, 8, 100, 2}},
      {"rounds halves up", Grey(2, {{0, 1}, {0, 1}}), 1, 1, {1}},
      {"odd width leaves its last column out", Grey(3, {{10, 20, 90}, {10, 20, 90}}), 1, 1, {15}},
      {"one row", Grey(4, {{0, 2, 4, 6}}), 2, 1, {1, 5}},
      {"one column", Grey(1, {{8}, {4}}), 1, 1, {6}},
      {"one texel", Grey(1, {{77}}), 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image half = HalfSize(c.in);
    EXPECT_EQ(half.width, c.width);
    EXPECT_EQ(half.height, c.height);
    EXPECT_EQ(Red(half), c.red);
  }
}

// The chain from a shipped texture ends at 1 x 1 with the picture's average colour.
TEST(Textures, TheLastLevelOfAShippedTextureIsItsAverage) {
  bool known = false;
  Image level = MakeTexture("grass", &known);
  ASSERT_TRUE(known);
  double sum[4] = {};
  for (size_t i = 0; i < level.rgba.size(); ++i) sum[i % 4] += level.rgba[i];
  const double texels = double(level.width) * level.height;
  while (level.width > 1 || level.height > 1) level = HalfSize(level);
  ASSERT_EQ(level.rgba.size(), 4u);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(level.rgba[size_t(c)], sum[c] / texels, 4.0) << c;
}

// The atlas a window starts with (baked at build time in the desktop build) is the one painting
// makes now: a bake left behind by a change of the icons would show.
TEST(Textures, TheIconAtlasAtStartIsThePaintedOne) {
  const IconAtlas start = MakeIconAtlas(), painted = PaintIconAtlas();
  EXPECT_EQ(start.image.width, painted.image.width);
  EXPECT_EQ(start.image.height, painted.image.height);
  EXPECT_TRUE(start.image.rgba == painted.image.rgba);
  EXPECT_EQ(start.cells, painted.cells);
  EXPECT_TRUE(start.cells.count("coin"));
}

}  // namespace
}  // namespace hw::frontend
