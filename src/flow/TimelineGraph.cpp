/*
 * Holds the state of a playback graph and counts the graphs alive in a file-wide counter shared by
 * all instances.
 */
#include "flow/TimelineGraph.h"

#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(TimelineAsset)

namespace {
int liveGraphs = 0;
}

void TimelineAsset::Reflect(Fields& fields) {
  fields("duration", duration);
}

TimelineGraph::TimelineGraph(const TimelineAsset* timeline, GameObject& target,
                             std::string outputName)
    : timeline_(timeline), target_(&target), outputName_(std::move(outputName)) {
  // Copying is deleted, so each increment is matched by one decrement in the destructor.
  ++liveGraphs;
}

TimelineGraph::~TimelineGraph() {
  --liveGraphs;
}

void TimelineGraph::SetInputWeight(int input, float weight) {
  // The mixer has one input; other indices are ignored.
  if (input == 0) weight_ = weight;
}

int TimelineGraph::LiveGraphs() {
  return liveGraphs;
}

}  // namespace hw
