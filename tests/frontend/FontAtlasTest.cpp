// The font atlas: the glyphs a build bakes, and the line layout the renderer draws text with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/FontAtlas.h"

namespace hw {
namespace {

using frontend::FontAtlas;

// The glyphs a build baked are the ones the font makes at start, texel for texel, and a
// character first met later goes to the same place in the atlas.
TEST(FontAtlas, BakedGlyphsAreTheOnesTheFontMakes) {
  FontAtlas baked, made;
  std::string error;
  ASSERT_TRUE(baked.Load(&error)) << error;
  ASSERT_TRUE(made.Load(&error, false)) << error;
  EXPECT_FALSE(made.LoadedBaked());
  if (!baked.LoadedBaked()) std::cout << "(this build bakes no glyphs: both were made)\n";
  for (bool bold : {false, true})
    for (uint32_t c = 32; c < 127; ++c) {
      const FontAtlas::Glyph &a = baked.Find(bold, c), &b = made.Find(bold, c);
      ASSERT_EQ(a.advance, b.advance) << c;
      ASSERT_EQ(a.offset, b.offset) << c;
      ASSERT_EQ(a.size, b.size) << c;
      ASSERT_EQ(a.uv, b.uv) << c;
    }
  for (uint32_t c : {0xe9u, 0x20acu}) {  // é, €
    EXPECT_EQ(baked.Find(true, c).uv, made.Find(true, c).uv) << c;
    EXPECT_GT(baked.Find(true, c).size.x, 0.0f) << c;
  }
  EXPECT_TRUE(baked.Pixels() == made.Pixels());
}

TEST(FontAtlas, TheBakeHoldsEveryPrintableCharacterOfBothFaces) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("hw_font_bake_" + std::to_string(::getpid()) + ".inc"))
                               .string();
  std::string error;
  ASSERT_TRUE(FontAtlas::WriteBake(path, &error)) << error;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  int regular = 0, bold = 0;
  std::string line;
  while (std::getline(text, line)) {
    regular += line.rfind("    {0, ", 0) == 0;
    bold += line.rfind("    {1, ", 0) == 0;
  }
  EXPECT_EQ(regular, 95);
  EXPECT_EQ(bold, 95);
  EXPECT_FALSE(FontAtlas::WriteBake("/nonexistent-dir/x.inc", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.inc"), std::string::npos) << error;
}

// Layout reuses its lines from one call to the next: each call's lines are its own text's.
TEST(FontAtlas, LayoutBreaksLinesAndEachCallHasItsOwn) {
  FontAtlas font;
  std::string error;
  ASSERT_TRUE(font.Load(&error)) << error;
  auto texts = [](std::span<const FontAtlas::Line> lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.emplace_back(l.codepoints.begin(), l.codepoints.end());
    return out;
  };
  using Texts = std::vector<std::string>;
  const float word = font.Layout("wood", false, 48, 0)[0].width;
  EXPECT_EQ(texts(font.Layout("wood wood wood\nstone", false, 48, word * 2.5f)),
            (Texts{"wood wood", "wood", "stone"}));
  EXPECT_EQ(texts(font.Layout("planks", false, 48, 0)), (Texts{"planks"}));
  EXPECT_EQ(texts(font.Layout("", false, 48, 0)), (Texts{""}));
  EXPECT_EQ(texts(font.Layout("a\n\nb", true, 20, 0)), (Texts{"a", "", "b"}));
  const auto line = font.Layout("wood", false, 24, 0);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_FLOAT_EQ(line[0].width, word * 0.5f);
}

}  // namespace
}  // namespace hw
