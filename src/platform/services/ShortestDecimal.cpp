/*
 * Finds the fewest significant digits, from one to nine, that read back as the same float, and
 * returns their double.
 */
#include "platform/services/ShortestDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hw {

double ShortestDecimal(float v) {
  if (!std::isfinite(v)) return v;
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(text, nullptr) == v) break;
  }
  return std::strtod(text, nullptr);
}

}  // namespace hw
