#pragma once
// The inside of a PlaybackGraph, shared by PlaybackGraph.cpp and the Animator that advances
// its outputs. Not for game code.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/engine/FunctionRef.h"
#include "platform/engine/Ref.h"

namespace hw {

class Timeline;

namespace detail {

struct GraphTrack {
  Ref<GameObject> object;  // the track's path below the binding, found again while missing
  bool reported = false;   // a missing path was logged
  AnimationClip::Cursor cursor;
  ClipBinding binding;
};

struct GraphOutput {
  std::string name;
  Ref<Animator> animator;
  const Timeline* timeline = nullptr;
  Ref<GameObject> binding;
  std::vector<GraphTrack> tracks;  // one per timeline track
  float time = 0.0f;
  bool done = false;
};

struct GraphData {
  std::vector<GraphOutput> outputs;
  bool playing = false;
  bool destroyed = false;
  uint32_t generation = 0;  // grows at every change of outputs or sources
};

// Plays output `index` of `graph` on by `dt` seconds: clip events fire, tracks are sampled.
// `keepGoing` is asked after each clip (false: the Animator left the state); a change of the
// graph made by a receiver stops the pass too.
void AdvanceOutput(GraphData& graph, size_t index, float dt, FunctionRef<bool()> keepGoing);

}  // namespace detail
}  // namespace hw
