/*
 * Turns clock readings into frame lengths, storing each reading even when a fixed step decides the
 * result.
 */
#include "frontend/FrameClock.h"

#include <algorithm>

namespace hw::frontend {

float FrameClock::Next(double now) {
  const bool first = !running_;
  const double since = now - last_;
  running_ = true;
  last_ = now;
  if (fixedStep_ > 0.0f) return fixedStep_;
  if (first) return kFirstFrame;
  return std::clamp(float(since), 0.0f, kLongestFrame);
}

}  // namespace hw::frontend
