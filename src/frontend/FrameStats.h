#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hw::frontend {

// What the device did in one frame, counted where it happens.
struct FrameWork {
  long allocations = 0;  // heap allocations of the process (every thread's operator new)
  long drawCalls = 0;    // the renderer's
};

// The process's running totals behind FrameWork (one window per process). Allocations are
// counted by this file's operator new, which replaces the library's where nothing else does
// (a benchmark's own count wins; sanitiser and browser builds keep theirs and count none).
struct DeviceCounts {
  static void AddDrawCalls(int n);
  static FrameWork Totals();
  static bool CountsAllocations();
};

// How long the window's frames took on the real clock, for `--frame-stats`: each frame's time
// from its start to the start of the next (what a player sees), pauses left out, and what the
// frame did (FrameWork). Frames that load a scene are counted apart, since a level change is
// expected to take longer; the work of the first frame (the start) is left out of its figures.
class FrameStats {
 public:
  // the frame that ended: its work is what the process counted since the last Add
  void Add(double seconds, bool sceneLoad);
  void Add(double seconds, bool sceneLoad, const FrameWork& work);

  int Frames() const { return int(times_.size()); }  // without the scene loads
  int SceneLoads() const { return loads_; }
  double Total() const { return total_; }
  double Slowest() const { return slowest_; }
  int SlowestFrame() const { return slowestFrame_; }  // from 0, counting every frame
  double SlowestAfterFirst() const { return slowestLater_; }
  double SlowestLoad() const { return slowestLoad_; }
  double AverageFps() const;                 // frames (loads too) per second of real time
  double Percentile(double fraction) const;  // the frame time that this fraction keeps within
  int Over(double seconds) const;            // frames slower than this
  // the work of the frames after the first, scene loads left out
  double DrawCallsPerFrame() const;
  double AllocationsPerFrame() const;
  long MostAllocations() const { return mostAllocations_; }
  bool CountsAllocations() const { return countsAllocations_; }

  // One line, e.g. "frame stats: 2400 frames, 58.2 fps on average, slowest 21.4 ms (frame
  // 1210), slowest after the first 21.4 ms, 99% within 18.0 ms, 0 over 33.3 ms; 35.0 draw calls
  // per frame; 0.00 allocations per frame, 0 at most; 2 scene loads, the slowest 140.1 ms"
  // (allocations only where they are counted).
  std::string Summary() const;

 private:
  std::vector<float> times_;
  double total_ = 0.0, slowest_ = 0.0, slowestLater_ = 0.0, slowestLoad_ = 0.0;
  int slowestFrame_ = -1, loads_ = 0, index_ = 0;
  long workFrames_ = 0, drawCalls_ = 0, allocations_ = 0, mostAllocations_ = 0;
  FrameWork seen_;  // the process totals at the last Add
  bool countsAllocations_ = false;
};

}  // namespace hw::frontend
