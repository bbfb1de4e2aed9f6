#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct GifFileType;

namespace hw::frontend {

// An animated GIF of the game, written with giflib as the pictures come: each picture is
// scaled down to fit within kMaxWidth x kMaxHeight (never up; the aspect is kept), reduced to
// a palette of at most 255 colours (median cut; the palette is made again only when the
// picture has moved away from it) and stored as the part that changed visibly since the
// picture before, the rest transparent; what a near match leaves behind is made exact again
// within a second, and a picture that stays (half a second or more, or the last) is exact. Pictures
// less than kShortestDelay apart are skipped, and a picture equal to the one before only lengthens
// it. It loops forever.
//
// Every write is checked: a failure is reported once, with the reason, and the cut file is
// removed (a device given as the path, such as /dev/full, is left alone).
class GifWriter {
 public:
  static constexpr int kMaxWidth = 360, kMaxHeight = 640;
  static constexpr double kShortestDelay = 0.02;  // GIF players slow down shorter delays

  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();  // a file not closed with Close() is removed

  // Creates `path` for pictures of width x height (once per writer). False with a message
  // when it cannot.
  bool Open(const std::string& path, int width, int height, std::string* error);
  // A picture (RGBA rows from the top, `width` x `height`; other sizes are scaled to the
  // GIF's size) that is shown from `time` seconds on. False once anything failed.
  bool AddFrame(const uint8_t* rgba, int width, int height, double time, std::string* error);
  // Writes the last picture (shown as long as the one before it) and the trailer, and closes
  // the file. False with a message when the file is not whole; then it is removed.
  bool Close(std::string* error);

  bool IsOpen() const { return file_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int FramesWritten() const { return framesWritten_; }
  int PalettesMade() const { return palettesMade_; }

  // The output size for pictures of width x height.
  static void FitSize(int width, int height, int& outWidth, int& outHeight);

 private:
  struct Color {
    uint8_t r, g, b;
  };
  struct Picture {
    std::vector<uint8_t> indices;  // width_ x height_, rows from the top
    int palette = 0;               // which palette the indices refer to
    double time = 0.0;
  };

  void MakePalette(const std::vector<uint8_t>& rgb);
  uint8_t Nearest(uint8_t r, uint8_t g, uint8_t b);
  double Map(const std::vector<uint8_t>& rgb, std::vector<uint8_t>& indices);
  bool Emit(const Picture& picture, int delayCentiseconds, bool last);
  bool Same(uint8_t a, uint8_t b) const;  // the two colours look alike
  bool WriteHeader();
  bool Fail(const std::string& what, int gifError);
  void Abandon();
  static int OnWrite(GifFileType* gif, const uint8_t* data, int size);

  std::FILE* file_ = nullptr;
  GifFileType* gif_ = nullptr;
  std::string path_;
  bool regularFile_ = false;
  std::string error_;
  int writeErrno_ = 0;
  int width_ = 0, height_ = 0;
  // palette
  std::vector<Color> palette_;
  std::vector<uint8_t> lookup_;  // 15-bit colour -> palette index; kUnknown until asked
  int paletteId_ = 0;            // 0: none yet; 1: the global one
  int palettesMade_ = 0;
  double paletteError_ = 0.0;  // mean squared error of the picture the palette was made for
  // pictures
  std::vector<uint8_t> rgb_;  // scratch: the scaled picture
  Picture pending_;           // waits for the next picture to know how long it shows
  bool hasPending_ = false;
  std::vector<uint8_t> shown_;  // what a player sees after the last written picture
  int shownPalette_ = 0;
  double firstTime_ = 0.0;
  int writtenCentiseconds_ = 0;
  int lastDelay_ = 4;
  int framesWritten_ = 0;
};

}  // namespace hw::frontend
