#include <gif_lib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/GifWriter.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using frontend::GifWriter;

// A picture in RGBA, rows from the top.
struct Rgba {
  int width, height;
  std::vector<uint8_t> pixels;
  Rgba(int w, int h, uint8_t r, uint8_t g, uint8_t b) : width(w), height(h) {
    pixels.resize(size_t(w) * h * 4);
    Fill(0, 0, w, h, r, g, b);
  }
  void Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
      }
  }
};

// A GIF read back with giflib, every picture composed as a player shows it.
struct Decoded {
  int width = 0, height = 0;
  bool loops = false;
  std::vector<std::vector<uint8_t>> frames;  // RGB as shown after each picture
  std::vector<int> delays;
  std::vector<int> areas;  // pixels stored per picture
  std::vector<bool> localPalette;
  uint8_t* At(size_t frame, int x, int y) { return &frames[frame][(size_t(y) * width + x) * 3]; }
};

bool Decode(const std::string& path, Decoded& out) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return false;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return false;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  std::vector<uint8_t> canvas(size_t(out.width) * out.height * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
        out.loops = true;
    }
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index == gcb.TransparentColor) continue;
        uint8_t* p = &canvas[(size_t(y + d.Top) * out.width + x + d.Left) * 3];
        p[0] = map->Colors[index].Red, p[1] = map->Colors[index].Green;
        p[2] = map->Colors[index].Blue;
      }
    out.frames.push_back(canvas);
    out.delays.push_back(gcb.DelayTime);
    out.areas.push_back(d.Width * d.Height);
    out.localPalette.push_back(d.ColorMap != nullptr);
  }
  DGifCloseFile(gif, &error);
  return true;
}

class Gif : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("hw_gif_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST(GifSize, PicturesShrinkToFitThePortraitBoxAndNeverGrow) {
  struct Case {
    int w, h, outW, outH;
  } cases[] = {
      {720, 1280, 360, 640},   // the phone window: half size
      {1440, 2560, 360, 640},  // a high-density screen
      {1280, 720, 360, 203},   // landscape: the width decides
      {360, 1280, 180, 640},   // narrow: the height decides
      {100, 200, 100, 200},    // small pictures stay as they are
      {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    GifWriter::FitSize(c.w, c.h, w, h);
    EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
  }
}

// Pictures come back as they were sent, scaled down, with their timing, and a picture that
// changed a little is stored as the changed rectangle only.
TEST_F(Gif, PicturesComeBackScaledTimedAndStoredAsWhatChanged) {
  GifWriter gif;
  std::string error;
  ASSERT_TRUE(gif.Open(Path("a.gif"), 720, 1280, &error)) << error;
  EXPECT_EQ(gif.Width(), 360);
  EXPECT_EQ(gif.Height(), 640);
  Rgba picture(720, 1280, 40, 160, 60);  // grass
  picture.Fill(0, 0, 720, 100, 30, 30, 40);
  const double dt = 1.0 / 30.0;
  for (int i = 0; i < 6; ++i) {
    Rgba p = picture;
    p.Fill(100 + 40 * i, 600, 180 + 40 * i, 680, 230, 60, 40);  // a red box moves right
    ASSERT_TRUE(gif.AddFrame(p.pixels.data(), p.width, p.height, 1.0 + i * dt, &error)) << error;
  }
  ASSERT_TRUE(gif.Close(&error)) << error;
  EXPECT_EQ(gif.FramesWritten(), 6);

  Decoded d;
  ASSERT_TRUE(Decode(Path("a.gif"), d));
  EXPECT_EQ(d.width, 360);
  EXPECT_EQ(d.height, 640);
  EXPECT_TRUE(d.loops);
  ASSERT_EQ(d.frames.size(), 6u);
  // 1/30 s apart: 3 or 4 centiseconds each, never drifting from the real time
  int total = 0;
  for (size_t i = 0; i + 1 < d.delays.size(); ++i) {
    EXPECT_TRUE(d.delays[i] == 3 || d.delays[i] == 4) << d.delays[i];
    total += d.delays[i];
  }
  EXPECT_EQ(total, 17);  // 5/30 s
  EXPECT_EQ(d.areas[0], 360 * 640) << "the first picture is whole";
  for (size_t i = 1; i < d.areas.size(); ++i)
    EXPECT_LT(d.areas[i], 100 * 50) << "picture " << i << " stores more than the box's path";
  for (size_t i = 0; i < d.frames.size(); ++i) {
    const uint8_t* box = d.At(i, 70 + 20 * int(i), 320);
    EXPECT_NEAR(box[0], 230, 8) << i;
    EXPECT_NEAR(box[1], 60, 8) << i;
    const uint8_t* grass = d.At(i, 300, 500);
    EXPECT_NEAR(grass[1], 160, 8) << i;
    const uint8_t* band = d.At(i, 10, 10);
    EXPECT_NEAR(band[2], 40, 8) << i;
    if (i > 0) {
      const uint8_t* left = d.At(i, 35 + 20 * int(i), 320);  // the box's old left side
      EXPECT_NEAR(left[1], 160, 8) << "the box left its old place in picture " << i;
    }
  }
}

TEST_F(Gif, EqualPicturesLengthenTheOneBeforeAndTooCloseOnesAreSkipped) {
  GifWriter gif;
  std::string error;
  ASSERT_TRUE(gif.Open(Path("b.gif"), 64, 64, &error)) << error;
  const Rgba red(64, 64, 200, 0, 0), blue(64, 64, 0, 0, 200);
  ASSERT_TRUE(gif.AddFrame(red.pixels.data(), 64, 64, 0.0, &error));
  ASSERT_TRUE(gif.AddFrame(red.pixels.data(), 64, 64, 0.1, &error));   // the same again
  ASSERT_TRUE(gif.AddFrame(red.pixels.data(), 64, 64, 0.2, &error));   // and again
  ASSERT_TRUE(gif.AddFrame(blue.pixels.data(), 64, 64, 0.5, &error));  // shown from 0.5 s
  ASSERT_TRUE(gif.AddFrame(red.pixels.data(), 64, 64, 0.51, &error));  // 10 ms later: skipped
  ASSERT_TRUE(gif.AddFrame(red.pixels.data(), 64, 64, 0.7, &error));
  ASSERT_TRUE(gif.Close(&error)) << error;
  Decoded d;
  ASSERT_TRUE(Decode(Path("b.gif"), d));
  ASSERT_EQ(d.frames.size(), 3u);
  EXPECT_EQ(d.delays[0], 50);
  EXPECT_EQ(d.delays[1], 20);
  EXPECT_NEAR(d.At(1, 5, 5)[2], 200, 4);
  EXPECT_NEAR(d.At(2, 5, 5)[0], 200, 4);
}

// A faint change (the soft edge of something that moved on) may wait, but not for long: the
// rows come back exact one after another, a picture that stays is exact, and so is the last.
TEST_F(Gif, FaintChangesAreShownExactlyWithinASecond) {
  struct Case {
    const char* what;
    int movingPictures;  // pictures 1/30 s apart in which only a dot moves
    bool thenStill;      // then the scene stands still for a second
  } cases[] = {{"while the scene moves on", 40, false},
               {"once the scene stands still", 3, true},
               {"at the last picture", 3, false}};
  for (const Case& c : cases) {
    const std::string path = Path("faint.gif");
    GifWriter gif;
    std::string error;
    ASSERT_TRUE(gif.Open(path, 64, 64, &error)) << error;
    Rgba dark(64, 64, 100, 100, 100);  // with every colour to come, so one palette serves
    dark.Fill(0, 60, 32, 64, 108, 108, 108);
    dark.Fill(32, 60, 64, 64, 255, 0, 0);
    ASSERT_TRUE(gif.AddFrame(dark.pixels.data(), 64, 64, 0.0, &error));
    double t = 0.0;
    for (int i = 0; i < c.movingPictures; ++i) {
      Rgba light(64, 64, 108, 108, 108);  // near enough to wait
      light.Fill(i % 60, 60, i % 60 + 4, 64, 255, 0, 0);
      ASSERT_TRUE(gif.AddFrame(light.pixels.data(), 64, 64, t += 1.0 / 30.0, &error));
    }
    Rgba last(64, 64, 108, 108, 108);
    last.Fill(0, 0, 2, 2, 255, 0, 0);
    if (c.thenStill) {
      ASSERT_TRUE(gif.AddFrame(last.pixels.data(), 64, 64, t + 1.0, &error));
    }
    ASSERT_TRUE(gif.Close(&error)) << error;
    Decoded d;
    ASSERT_TRUE(Decode(path, d));
    const size_t shown = c.thenStill ? d.frames.size() - 2 : d.frames.size() - 1;
    int exact = 0;
    for (int y = 0; y < 56; ++y)
      for (int x = 0; x < 64; ++x) exact += std::abs(d.At(shown, x, y)[0] - 108) <= 2;
    EXPECT_EQ(exact, 56 * 64) << c.what;
    EXPECT_EQ(gif.PalettesMade(), 1) << c.what;
    if (c.movingPictures > 2) {
      EXPECT_LT(std::abs(d.At(1, 30, 30)[0] - 100), 3) << c.what << ": the first change waited";
    }
  }
}

// A picture far from the colours so far gets a palette of its own; the colours of both stay
// true.
TEST_F(Gif, APictureInNewColoursGetsItsOwnPalette) {
  GifWriter gif;
  std::string error;
  ASSERT_TRUE(gif.Open(Path("c.gif"), 256, 64, &error)) << error;
  Rgba greens(256, 64, 0, 0, 0), reds(256, 64, 0, 0, 0);
  for (int x = 0; x < 256; ++x) {
    greens.Fill(x, 0, x + 1, 64, 0, uint8_t(x), 0);
    reds.Fill(x, 0, x + 1, 64, uint8_t(x), 0, uint8_t(255 - x));
  }
  ASSERT_TRUE(gif.AddFrame(greens.pixels.data(), 256, 64, 0.0, &error));
  ASSERT_TRUE(gif.AddFrame(reds.pixels.data(), 256, 64, 0.1, &error));
  ASSERT_TRUE(gif.Close(&error)) << error;
  EXPECT_EQ(gif.PalettesMade(), 2);
  Decoded d;
  ASSERT_TRUE(Decode(Path("c.gif"), d));
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_FALSE(d.localPalette[0]);
  EXPECT_TRUE(d.localPalette[1]);
  for (int x = 0; x < 256; x += 17) {
    EXPECT_NEAR(d.At(0, x, 30)[1], x, 6) << x;
    EXPECT_NEAR(d.At(1, x, 30)[0], x, 6) << x;
    EXPECT_NEAR(d.At(1, x, 30)[2], 255 - x, 6) << x;
  }
}

// Nothing written whole is a failure with the reason, and no cut file stays behind; a device
// given as the path is left as it is.
TEST_F(Gif, AWriteThatFailsIsReportedAndLeavesNoCutFile) {
  std::string error;
  const Rgba picture(360, 640, 10, 200, 30);
  {
    GifWriter gif;
    EXPECT_FALSE(gif.Open(Path("missing/x.gif"), 360, 640, &error));
    EXPECT_NE(error.find("cannot write the GIF"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  }
  {
    GifWriter gif;
    ASSERT_TRUE(gif.Open("/dev/full", 360, 640, &error)) << error;
    gif.AddFrame(picture.pixels.data(), 360, 640, 0.0, &error);
    EXPECT_FALSE(gif.Close(&error));
    EXPECT_NE(error.find("cannot write the GIF /dev/full: No space left on device"),
              std::string::npos)
        << error;
    struct stat st;
    EXPECT_TRUE(stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) << "the device was removed";
  }
  {
    GifWriter gif;
    ASSERT_TRUE(gif.Open(Path("empty.gif"), 360, 640, &error));
    EXPECT_FALSE(gif.Close(&error));
    EXPECT_NE(error.find("no picture was recorded"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Path("empty.gif")));
  }
  {
    GifWriter gif;  // never closed: dropped
    ASSERT_TRUE(gif.Open(Path("dropped.gif"), 360, 640, &error));
    gif.AddFrame(picture.pixels.data(), 360, 640, 0.0, &error);
  }
  EXPECT_FALSE(fs::exists(Path("dropped.gif")));

  // A disk that fills up under the writes: the file size limit stands in for it.
  const std::string cut = Path("cut.gif");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 2000;
  bool added = true, closed = true;
  {
    GifWriter gif;
    ASSERT_TRUE(gif.Open(cut, 360, 640, &error));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Rgba stripes(360, 640, 0, 0, 0);
    for (int i = 0; i < 20 && added; ++i) {
      for (int y = 0; y < 640; y += 2) stripes.Fill(0, y, 360, y + 1, uint8_t(i * 12), 90, 200);
      added = gif.AddFrame(stripes.pixels.data(), 360, 640, i * 0.1, &error);
    }
    closed = gif.Close(&error);
    setrlimit(RLIMIT_FSIZE, &old);
  }
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(added && closed);
  EXPECT_NE(error.find("cannot write the GIF " + cut), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(cut)) << "a cut GIF was left behind";
}

}  // namespace
}  // namespace hw
