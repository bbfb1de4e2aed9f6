#include "frontend/Screenshot.h"

#include <algorithm>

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
  if (!stbi_write_png(path.c_str(), width, height, 4, rows.data(), width * 4)) {
    if (error) *error = "cannot write the screenshot " + path;
    return false;
  }
  return true;
}

}  // namespace hw::frontend
