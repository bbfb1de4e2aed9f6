#pragma once
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hw {

// A timeline (asset): a sequence of tracks played against a scene object. The game only needs
// its length; the tracks themselves are the playback engine's.
class TimelineAsset : public Asset {
  HW_ASSET(TimelineAsset)
 public:
  void Reflect(Fields& fields) override;

  float duration = 1.0f;  // seconds
};

// A playback graph: one animation output driving `target`, fed by a one-input mixer whose
// input 0 is the timeline's playback node. It plays from Play until it is destroyed (its
// owner's destructor destroys it too), and never outlives its target's handle: a destroyed
// target reads null and the graph drives nothing.
class TimelineGraph {
 public:
  TimelineGraph(const TimelineAsset* timeline, GameObject& target, std::string outputName);
  ~TimelineGraph();
  TimelineGraph(const TimelineGraph&) = delete;
  TimelineGraph& operator=(const TimelineGraph&) = delete;

  void SetInputWeight(int input, float weight);
  void Play() { playing_ = true; }

  // queries
  bool IsPlaying() const { return playing_ && target_; }
  float InputWeight() const { return weight_; }
  const std::string& OutputName() const { return outputName_; }
  const TimelineAsset* Timeline() const { return timeline_; }
  GameObject* Target() const { return target_; }
  static int LiveGraphs();  // graphs not yet destroyed, for tests and tools

 private:
  const TimelineAsset* timeline_;
  Ref<GameObject> target_;
  std::string outputName_;
  float weight_ = 0.0f;
  bool playing_ = false;
};

}  // namespace hw
