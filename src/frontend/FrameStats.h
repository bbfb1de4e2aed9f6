#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hw::frontend {

// How long the window's frames took on the real clock, for `--frame-stats`: each frame's time
// from its start to the start of the next (what a player sees), pauses left out. Frames that
// load a scene are counted apart, since a level change is expected to take longer.
class FrameStats {
 public:
  void Add(double seconds, bool sceneLoad);

  int Frames() const { return int(times_.size()); }  // without the scene loads
  int SceneLoads() const { return loads_; }
  double Total() const { return total_; }
  double Slowest() const { return slowest_; }
  int SlowestFrame() const { return slowestFrame_; }  // from 0, counting every frame
  double SlowestLoad() const { return slowestLoad_; }
  double AverageFps() const;                 // frames (loads too) per second of real time
  double Percentile(double fraction) const;  // the frame time that this fraction keeps within
  int Over(double seconds) const;            // frames slower than this

  // One line, e.g. "frame stats: 2400 frames, 58.2 fps on average, slowest 21.4 ms (frame
  // 1210), 99% within 18.0 ms, 0 over 33.3 ms; 2 scene loads, the slowest 140.1 ms"
  std::string Summary() const;

 private:
  std::vector<float> times_;
  double total_ = 0.0, slowest_ = 0.0, slowestLoad_ = 0.0;
  int slowestFrame_ = -1, loads_ = 0, index_ = 0;
};

}  // namespace hw::frontend
