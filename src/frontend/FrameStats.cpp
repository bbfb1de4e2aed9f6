/*
 * Collects frame times and works out the figures on demand. Scene loads enter the total time and
 * the frame index but not the stored times, so the average includes them while the percentiles do
 * not.
 */
#include "frontend/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hw::frontend {

void FrameStats::Add(double seconds, bool sceneLoad) {
  total_ += seconds;
  const int index = index_++;
  if (sceneLoad) {
    ++loads_;
    slowestLoad_ = std::max(slowestLoad_, seconds);
    return;
  }
  times_.push_back(float(seconds));
  // A negative index means no frame yet, so even a first frame of 0 s registers; a tie keeps the
  // earlier frame.
  if (slowestFrame_ < 0 || seconds > slowest_) slowest_ = seconds, slowestFrame_ = index;
}

double FrameStats::AverageFps() const {
  return total_ > 0.0 ? double(index_) / total_ : 0.0;
}

double FrameStats::Percentile(double fraction) const {
  if (times_.empty()) return 0.0;
  std::vector<float> sorted = times_;
  // Nearest rank: 0.99 of 250 times gives 247.5, rounded up to rank 248, so index 247, with two
  // places above it.
  const size_t rank = size_t(std::ceil(std::clamp(fraction, 0.0, 1.0) * double(sorted.size())));
  const size_t at = std::min(sorted.size() - 1, rank > 0 ? rank - 1 : 0);
  std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
  return sorted[at];
}

int FrameStats::Over(double seconds) const {
  return int(std::count_if(times_.begin(), times_.end(),
                           [seconds](float t) { return double(t) > seconds; }));
}

std::string FrameStats::Summary() const {
  char line[256];
  int n = std::snprintf(line, sizeof line,
                        "frame stats: %d frames, %.1f fps on average, slowest %.1f ms (frame "
                        "%d), 99%% within %.1f ms, %d over 33.3 ms",
                        Frames(), AverageFps(), Slowest() * 1000.0, SlowestFrame(),
                        Percentile(0.99) * 1000.0, Over(1.0 / 30.0));
  // snprintf returns the length it wanted, so a first part that was cut gets no addition.
  if (loads_ > 0 && n > 0 && size_t(n) < sizeof line)
    std::snprintf(line + n, sizeof line - size_t(n), "; %d scene load%s, the slowest %.1f ms",
                  loads_, loads_ == 1 ? "" : "s", SlowestLoad() * 1000.0);
  return line;
}

}  // namespace hw::frontend
