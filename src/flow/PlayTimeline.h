#pragma once
#include "platform/animation/PlaybackGraph.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace hw {

class Timeline;

// Plays `timeline` on the state machine's object while the state it is attached to is active:
// a new playback graph at every entry, destroyed at the exit. Entering again without an exit
// replaces the graph; the engine drops a graph whose state was left or whose state machine is
// gone, so nothing plays on after either.
class PlayTimeline : public StateMachineBehaviour {
  HW_ASSET(PlayTimeline)
 public:
  void Reflect(Fields& fields) override;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

  const PlaybackGraph& Graph() const { return graph; }
  const AnimationOutput& Output() const { return output; }

  Timeline* timeline = nullptr;  // designer-set

 private:
  PlaybackGraph graph;
  AnimationOutput output;
};

}  // namespace hw
