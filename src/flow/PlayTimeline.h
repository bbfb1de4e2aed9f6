#pragma once
#include <memory>

#include "flow/TimelineGraph.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace hw {

// Plays `timeline` on the state machine's object while the state it is attached to is active:
// a new playback graph at every entry, destroyed at the exit. Entering again without an exit
// replaces the graph, and the graph goes with the behaviour (the state machine's own copy of
// it), so nothing plays on once the state or its state machine is gone.
class PlayTimeline : public StateMachineBehaviour {
  HW_ASSET(PlayTimeline)
 public:
  void Reflect(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

  const TimelineGraph* Graph() const { return graph.get(); }

  TimelineAsset* timeline = nullptr;  // designer-set

 private:
  std::unique_ptr<TimelineGraph> graph;
};

}  // namespace hw
