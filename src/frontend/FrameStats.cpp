/*
 * Counts heap allocations and draw calls in process-wide atomics and turns them, together with
 * frame durations, into figures and a one-line summary. The replaced operator new and AddDrawCalls
 * only ever raise the totals; the two-argument Add takes the difference from the totals it saw
 * last and hands it to the three-argument Add, which does the bookkeeping. Scene loads go to their
 * own counters and stay out of the frame times, yet still count towards the average rate. The
 * queries work from what Add has gathered.
 */
#include "frontend/FrameStats.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace hw::frontend {

namespace {
// Constant-initialised, so allocations made by static constructors that run before this file's are
// counted too.
std::atomic<long> gAllocations{0};
std::atomic<long> gDrawCalls{0};
}  // namespace

}  // namespace hw::frontend

// Sanitisers and the browser keep their own operator new.
#if defined(__EMSCRIPTEN__) || defined(__SANITIZE_ADDRESS__)
#define HW_KEEP_OPERATOR_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define HW_KEEP_OPERATOR_NEW 1
#endif
#endif

#ifndef HW_KEEP_OPERATOR_NEW
// The library's operator new, counted. Weak: a program that counts its own (level_bench)
// keeps its definition.
__attribute__((weak)) void* operator new(std::size_t size) {
  hw::frontend::gAllocations.fetch_add(1, std::memory_order_relaxed);
  for (;;) {
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    // The handler may free some memory, so the loop tries again; it ends with a block, or with an
    // exception once no handler is set.
    handler();
  }
}
#endif

namespace hw::frontend {

void DeviceCounts::AddDrawCalls(int n) {
  gDrawCalls.fetch_add(n, std::memory_order_relaxed);
}

FrameWork DeviceCounts::Totals() {
  return {gAllocations.load(std::memory_order_relaxed), gDrawCalls.load(std::memory_order_relaxed)};
}

bool DeviceCounts::CountsAllocations() {
  static const bool counted = [] {
    const long before = gAllocations.load(std::memory_order_relaxed);
    // The volatile pointer keeps the compiler from dropping the new/delete pair, which it may
    // otherwise do, leaving the count unchanged.
    char* volatile probe = new char(0);
    delete probe;
    return gAllocations.load(std::memory_order_relaxed) != before;
  }();
  return counted;
}

void FrameStats::Add(double seconds, bool sceneLoad) {
  const FrameWork now = DeviceCounts::Totals();
  Add(seconds, sceneLoad, {now.allocations - seen_.allocations, now.drawCalls - seen_.drawCalls});
  // Must follow the call above, which sets the flag to true for work figures supplied by a caller.
  countsAllocations_ = DeviceCounts::CountsAllocations();
  seen_ = DeviceCounts::Totals();  // what Add itself allocated is not the next frame's
}

void FrameStats::Add(double seconds, bool sceneLoad, const FrameWork& work) {
  countsAllocations_ = true;
  total_ += seconds;
  // Loads take an index too, so SlowestFrame can exceed Frames().
  const int index = index_++;
  if (sceneLoad) {
    ++loads_;
    slowestLoad_ = std::max(slowestLoad_, seconds);
    return;
  }
  times_.push_back(float(seconds));
  // The negative index lets the first timed frame win even if it lasted 0 seconds.
  if (slowestFrame_ < 0 || seconds > slowest_) slowest_ = seconds, slowestFrame_ = index;
  if (index == 0) return;  // the start: its work is everything made before the first picture
  slowestLater_ = std::max(slowestLater_, seconds);
  ++workFrames_;
  drawCalls_ += work.drawCalls;
  allocations_ += work.allocations;
  mostAllocations_ = std::max(mostAllocations_, work.allocations);
}

double FrameStats::AverageFps() const {
  return total_ > 0.0 ? double(index_) / total_ : 0.0;
}

double FrameStats::DrawCallsPerFrame() const {
  return workFrames_ > 0 ? double(drawCalls_) / double(workFrames_) : 0.0;
}

double FrameStats::AllocationsPerFrame() const {
  return workFrames_ > 0 ? double(allocations_) / double(workFrames_) : 0.0;
}

double FrameStats::Percentile(double fraction) const {
  if (times_.empty()) return 0.0;
  std::vector<float> sorted = times_;
  // Nearest rank: with 150 frames and 0.99, 148.5 rounds up to rank 149, index 148, the second
  // slowest. Fraction 0 gives the fastest frame.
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
  char line[512];
  size_t n = 0;
  auto append = [&](const char* format, auto... values) {
    // snprintf returns the length it wanted to write, so after a cut n can pass the buffer's end;
    // later parts are then skipped and the line stays terminated.
    if (n >= sizeof line) return;
    const int written = std::snprintf(line + n, sizeof line - n, format, values...);
    if (written > 0) n += size_t(written);
  };
  append(
      "frame stats: %d frames, %.1f fps on average, slowest %.1f ms (frame %d), slowest after "
      "the first %.1f ms, 99%% within %.1f ms, %d over 33.3 ms; %.1f draw calls per frame",
      Frames(), AverageFps(), Slowest() * 1000.0, SlowestFrame(), SlowestAfterFirst() * 1000.0,
      Percentile(0.99) * 1000.0, Over(1.0 / 30.0), DrawCallsPerFrame());
  if (countsAllocations_)
    append("; %.2f allocations per frame, %ld at most", AllocationsPerFrame(), MostAllocations());
  if (loads_ > 0)
    append("; %d scene load%s, the slowest %.1f ms", loads_, loads_ == 1 ? "" : "s",
           SlowestLoad() * 1000.0);
  return line;
}

}  // namespace hw::frontend
