#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hw::frontend {

// The current GL framebuffer as RGBA rows from the top.
std::vector<uint8_t> ReadFramebuffer(int width, int height);
// Writes the current framebuffer as a PNG; false with a message on failure.
bool WriteScreenshot(const std::string& path, int width, int height, std::string* error);

}  // namespace hw::frontend
