#include "frontend/GifWriter.h"

#include <gif_lib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace hw::frontend {

namespace {

constexpr int kColors = 255;           // index 255 is the transparent one
constexpr uint8_t kTransparent = 255;  // "as before"
constexpr uint8_t kUnknown = 255;      // a lookup entry not worked out yet
// A picture whose mean squared colour error (0..3 x 255^2) grows this far past the error the
// palette was made with gets a palette of its own.
constexpr double kPaletteSlack = 1.5, kPaletteMargin = 24.0;
// A pixel whose new colour lies this close (RGB distance, 0..441) to the colour shown stays as
// shown: the fine noise of the ground's textures would otherwise make every picture whole and
// the file several times larger.
constexpr int kSameColor = 16;
// What that leaves behind (the faint edge of something that moved on) is cleaned up row by
// row: every picture stores one row in kRefreshRows exactly, a different one each time (at 30
// pictures a second every row is exact again within about a second).
constexpr int kRefreshRows = 32;
// A picture shown this long (centiseconds: the scene stood still), and the last one, are
// stored exactly.
constexpr int kSettledDelay = 50;

int Key(uint8_t r, uint8_t g, uint8_t b) {
  return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
}

// Area-weighted box filter from RGBA (rows from the top) to RGB at the output size.
void ScaleDown(const uint8_t* rgba, int w, int h, int outW, int outH, std::vector<uint8_t>& out) {
  out.resize(size_t(outW) * outH * 3);
  for (int oy = 0; oy < outH; ++oy) {
    const int y0 = int(int64_t(oy) * h / outH);
    const int y1 = std::max(y0 + 1, int(int64_t(oy + 1) * h / outH));
    for (int ox = 0; ox < outW; ++ox) {
      const int x0 = int(int64_t(ox) * w / outW);
      const int x1 = std::max(x0 + 1, int(int64_t(ox + 1) * w / outW));
      unsigned sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* p = rgba + (size_t(y) * w + x0) * 4;
        for (int x = x0; x < x1; ++x, p += 4) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const unsigned n = unsigned((y1 - y0) * (x1 - x0));
      uint8_t* o = &out[(size_t(oy) * outW + ox) * 3];
      for (int c = 0; c < 3; ++c) o[c] = uint8_t((sum[c] + n / 2) / n);
    }
  }
}

// One occupied cell of the 15-bit colour histogram.
struct Cell {
  uint8_t at[3];  // 5-bit coordinates
  uint32_t count;
  uint64_t sum[3];
};

struct Box {
  size_t begin, end;  // cells
  uint64_t count;
  int axis, extent;  // the widest channel and its width in cells
};

Box MakeBox(std::vector<Cell>& cells, size_t begin, size_t end) {
  Box box{begin, end, 0, 0, 0};
  uint8_t lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
  for (size_t i = begin; i < end; ++i) {
    box.count += cells[i].count;
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], cells[i].at[c]);
      hi[c] = std::max(hi[c], cells[i].at[c]);
    }
  }
  for (int c = 0; c < 3; ++c)
    if (hi[c] - lo[c] > box.extent) box.extent = hi[c] - lo[c], box.axis = c;
  return box;
}

}  // namespace

GifWriter::~GifWriter() {
  Abandon();
}

void GifWriter::FitSize(int width, int height, int& outWidth, int& outHeight) {
  const double scale = std::min(
      {1.0, double(kMaxWidth) / std::max(1, width), double(kMaxHeight) / std::max(1, height)});
  outWidth = std::max(1, int(std::lround(width * scale)));
  outHeight = std::max(1, int(std::lround(height * scale)));
}

bool GifWriter::Open(const std::string& path, int width, int height, std::string* error) {
  if (file_ || !path_.empty()) {
    if (error) *error = "a GIF writer writes one file";
    return false;
  }
  path_ = path;
  FitSize(width, height, width_, height_);
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (error) *error = "cannot write the GIF " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  regularFile_ = fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
  int code = 0;
  gif_ = EGifOpen(this, &GifWriter::OnWrite, &code);
  if (!gif_) {
    Fail("", code);
    if (error) *error = error_;
    Abandon();
    return false;
  }
  EGifSetGifVersion(gif_, true);  // GIF89a: delays, transparency, the loop
  return true;
}

int GifWriter::OnWrite(GifFileType* gif, const uint8_t* data, int size) {
  auto* self = static_cast<GifWriter*>(gif->UserData);
  const size_t written = std::fwrite(data, 1, size_t(size), self->file_);
  if (written != size_t(size) && self->writeErrno_ == 0) self->writeErrno_ = errno ? errno : EIO;
  return int(written);  // giflib reports a short write as E_GIF_ERR_WRITE_FAILED
}

bool GifWriter::Fail(const std::string& what, int gifError) {
  if (!error_.empty()) return false;
  std::string reason;
  if (writeErrno_ != 0) {
    reason = std::strerror(writeErrno_);
  } else {
    const char* text = GifErrorString(gifError);
    reason = text ? text : "giflib error " + std::to_string(gifError);
  }
  error_ = "cannot write the GIF " + path_ + ": " + (what.empty() ? "" : what + ": ") + reason;
  return false;
}

void GifWriter::Abandon() {
  if (gif_) {
    int code = 0;
    EGifCloseFile(gif_, &code);  // frees it; the file is ours
    gif_ = nullptr;
  }
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
    if (regularFile_) std::remove(path_.c_str());
  }
}

// palette

void GifWriter::MakePalette(const std::vector<uint8_t>& rgb) {
  std::vector<int> cellOf(32768, -1);
  std::vector<Cell> cells;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    const int key = Key(rgb[i], rgb[i + 1], rgb[i + 2]);
    if (cellOf[key] < 0) {
      cellOf[key] = int(cells.size());
      cells.push_back({{uint8_t(key >> 10), uint8_t((key >> 5) & 31), uint8_t(key & 31)}, 0, {}});
    }
    Cell& cell = cells[size_t(cellOf[key])];
    ++cell.count;
    for (int c = 0; c < 3; ++c) cell.sum[c] += rgb[i + size_t(c)];
  }
  // Median cut: split the box that holds the most pixels, across its widest channel, at the
  // pixel median, until there are kColors boxes or none can be split.
  std::vector<Box> boxes{MakeBox(cells, 0, cells.size())};
  while (boxes.size() < size_t(kColors)) {
    Box* widest = nullptr;
    for (Box& b : boxes)
      if (b.extent > 0 &&
          (!widest || b.count * uint64_t(b.extent) > widest->count * uint64_t(widest->extent)))
        widest = &b;
    if (!widest) break;
    const Box box = *widest;
    const int axis = box.axis;
    std::sort(cells.begin() + long(box.begin), cells.begin() + long(box.end),
              [axis](const Cell& a, const Cell& b) { return a.at[axis] < b.at[axis]; });
    uint64_t seen = 0;
    size_t split = box.begin + 1;
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      seen += cells[i].count;
      split = i + 1;
      if (seen * 2 >= box.count) break;
    }
    *widest = MakeBox(cells, box.begin, split);
    boxes.push_back(MakeBox(cells, split, box.end));
  }
  palette_.clear();
  for (const Box& b : boxes) {
    uint64_t sum[3] = {0, 0, 0};
    for (size_t i = b.begin; i < b.end; ++i)
      for (int c = 0; c < 3; ++c) sum[c] += cells[i].sum[c];
    const uint64_t n = std::max<uint64_t>(1, b.count);
    palette_.push_back({uint8_t((sum[0] + n / 2) / n), uint8_t((sum[1] + n / 2) / n),
                        uint8_t((sum[2] + n / 2) / n)});
  }
  lookup_.assign(32768, kUnknown);
  ++paletteId_;
  ++palettesMade_;
}

uint8_t GifWriter::Nearest(uint8_t r, uint8_t g, uint8_t b) {
  uint8_t& entry = lookup_[size_t(Key(r, g, b))];
  if (entry != kUnknown) return entry;
  // the middle of the 5-bit cell stands for every colour in it
  const int cr = (r & ~7) | 4, cg = (g & ~7) | 4, cb = (b & ~7) | 4;
  int best = 0, bestDistance = 1 << 30;
  for (size_t i = 0; i < palette_.size(); ++i) {
    const int dr = palette_[i].r - cr, dg = palette_[i].g - cg, db = palette_[i].b - cb;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = int(i);
  }
  entry = uint8_t(best);
  return entry;
}

double GifWriter::Map(const std::vector<uint8_t>& rgb, std::vector<uint8_t>& indices) {
  indices.resize(rgb.size() / 3);
  double error = 0.0;
  for (size_t i = 0, p = 0; p < indices.size(); ++p, i += 3) {
    const uint8_t index = Nearest(rgb[i], rgb[i + 1], rgb[i + 2]);
    indices[p] = index;
    const Color& c = palette_[index];
    const int dr = c.r - rgb[i], dg = c.g - rgb[i + 1], db = c.b - rgb[i + 2];
    error += double(dr * dr + dg * dg + db * db);
  }
  return indices.empty() ? 0.0 : error / double(indices.size());
}

// pictures

bool GifWriter::AddFrame(const uint8_t* rgba, int width, int height, double time,
                         std::string* error) {
  if (!gif_ || !error_.empty()) {
    if (error) *error = error_.empty() ? "the GIF is not open" : error_;
    return false;
  }
  if (hasPending_ && time - pending_.time < kShortestDelay) return true;
  ScaleDown(rgba, width, height, width_, height_, rgb_);
  Picture picture;
  picture.time = time;
  bool newPalette = paletteId_ == 0;
  if (!newPalette) {
    const double e = Map(rgb_, picture.indices);
    newPalette = e > paletteError_ * kPaletteSlack + kPaletteMargin;
  }
  if (!newPalette && hasPending_ && picture.indices == pending_.indices) return true;
  if (hasPending_) {
    const int at = int(std::lround((time - firstTime_) * 100.0));
    if (!Emit(pending_, std::max(2, at - writtenCentiseconds_), false)) {
      if (error) *error = error_;
      return false;
    }
  } else {
    firstTime_ = time;
  }
  if (newPalette) {
    MakePalette(rgb_);
    paletteError_ = Map(rgb_, picture.indices);
  }
  picture.palette = paletteId_;
  pending_ = std::move(picture);
  hasPending_ = true;
  return true;
}

bool GifWriter::WriteHeader() {
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (!map) return Fail("no memory for the palette", E_GIF_ERR_NOT_ENOUGH_MEM);
  for (size_t i = 0; i < 256; ++i) {
    const Color c = i < palette_.size() ? palette_[i] : Color{0, 0, 0};
    map->Colors[i] = {c.r, c.g, c.b};
  }
  const bool ok = EGifPutScreenDesc(gif_, width_, height_, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok) return Fail("", gif_->Error);
  // the application extension that makes players loop forever
  static const GifByteType kLoop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) != GIF_OK ||
      EGifPutExtensionBlock(gif_, sizeof kForever, kForever) != GIF_OK ||
      EGifPutExtensionTrailer(gif_) != GIF_OK)
    return Fail("", gif_->Error);
  return true;
}

bool GifWriter::Same(uint8_t a, uint8_t b) const {
  if (a == b) return true;
  const Color& p = palette_[a];
  const Color& q = palette_[b];
  const int dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b;
  return dr * dr + dg * dg + db * db <= kSameColor * kSameColor;
}

bool GifWriter::Emit(const Picture& picture, int delay, bool last) {
  if (framesWritten_ == 0 && !WriteHeader()) return false;
  // Only the rectangle that changed is stored, its unchanged pixels transparent (the refresh
  // rows compared exactly, the others with kSameColor); a picture in a new palette is stored
  // whole.
  const bool delta = !shown_.empty() && shownPalette_ == picture.palette;
  const int refresh = framesWritten_ % kRefreshRows;
  const bool settled = last || delay >= kSettledDelay;  // a still picture is shown exactly
  auto alike = [&](int y, uint8_t a, uint8_t b) {
    return a == b || (!settled && y % kRefreshRows != refresh && Same(a, b));
  };
  int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
  if (delta) {
    x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (int y = 0; y < height_; ++y) {
      const size_t row = size_t(y) * width_;
      for (int x = 0; x < width_; ++x) {
        if (alike(y, picture.indices[row + x], shown_[row + x])) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
    }
    if (x0 >= x1) x0 = y0 = 0, x1 = y1 = 1;  // nothing changed: one transparent pixel
  }
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = delay;
  gcb.TransparentColor = delta ? kTransparent : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&gcb, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK)
    return Fail("", gif_->Error);

  ColorMapObject* local = nullptr;
  if (picture.palette != 1) {  // the global map holds the first palette
    local = GifMakeMapObject(256, nullptr);
    if (!local) return Fail("no memory for the palette", E_GIF_ERR_NOT_ENOUGH_MEM);
    for (size_t i = 0; i < 256; ++i) {
      const Color c = i < palette_.size() ? palette_[i] : Color{0, 0, 0};
      local->Colors[i] = {c.r, c.g, c.b};
    }
  }
  const bool described = EGifPutImageDesc(gif_, x0, y0, x1 - x0, y1 - y0, false, local) == GIF_OK;
  if (local) GifFreeMapObject(local);
  if (!described) return Fail("", gif_->Error);
  std::vector<GifPixelType> line(size_t(x1 - x0));
  for (int y = y0; y < y1; ++y) {
    const size_t row = size_t(y) * width_;
    for (int x = x0; x < x1; ++x) {
      const uint8_t index = picture.indices[row + x];
      const bool same = delta && alike(y, index, shown_[row + x]);
      line[size_t(x - x0)] = same ? kTransparent : index;
      if (delta && !same) shown_[row + x] = index;
    }
    if (EGifPutLine(gif_, line.data(), x1 - x0) != GIF_OK) return Fail("", gif_->Error);
  }
  if (!delta) shown_ = picture.indices;
  shownPalette_ = picture.palette;
  writtenCentiseconds_ += delay;
  lastDelay_ = delay;
  ++framesWritten_;
  return true;
}

bool GifWriter::Close(std::string* error) {
  if (!gif_ && error_.empty()) {
    if (error) *error = "the GIF is not open";
    return false;
  }
  if (error_.empty() && !hasPending_) error_ = "no picture was recorded for the GIF " + path_;
  if (error_.empty() && hasPending_) {
    Emit(pending_, lastDelay_, true);
    hasPending_ = false;
  }
  if (gif_) {
    int code = 0;
    const int closed = EGifCloseFile(gif_, &code);  // writes the trailer, frees the handle
    gif_ = nullptr;
    if (closed != GIF_OK) Fail("", code);
  }
  if (file_) {
    const bool flushed = std::fclose(file_) == 0;
    const int closeErrno = errno;
    file_ = nullptr;
    if (!flushed && error_.empty()) {
      writeErrno_ = closeErrno;
      Fail("", E_GIF_ERR_CLOSE_FAILED);
    }
    if (!error_.empty() && regularFile_) std::remove(path_.c_str());
  }
  if (error_.empty()) return true;
  if (error) *error = error_;
  return false;
}

}  // namespace hw::frontend
