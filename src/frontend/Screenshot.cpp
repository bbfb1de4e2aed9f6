#include "frontend/Screenshot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/Gl.h"

// the single-file library is not ours: its warnings stay out of our build
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace hw::frontend {

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<uint8_t> bottomUp(size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> rows(bottomUp.size());
  const size_t stride = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&bottomUp[size_t(height - 1 - y) * stride], stride, &rows[size_t(y) * stride]);
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;  // the picture is opaque
  return rows;
}

bool WriteScreenshot(const std::string& path, int width, int height, std::string* error) {
  const std::vector<uint8_t> rows = ReadFramebuffer(width, height);
  // The PNG is made in memory, then written with every write and the close checked: a full disk
  // must not leave a cut file behind a success.
  std::vector<uint8_t> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  std::string problem;
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rows.data(), width * 4)) {
    problem = "the picture could not be encoded";
  } else if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    struct stat st;
    const bool regular = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
      problem = std::strerror(written ? errno : writeErrno);
      if (regular) std::remove(path.c_str());  // a cut picture; never a device such as /dev/full
    }
  } else {
    problem = std::strerror(errno);
  }
  if (problem.empty()) return true;
  if (error) *error = "cannot write the screenshot " + path + ": " + problem;
  return false;
}

}  // namespace hw::frontend
