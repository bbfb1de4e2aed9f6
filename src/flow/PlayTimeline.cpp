/*
 * Builds playback in a fixed order on state entry: a fresh graph, an output bound to the animator,
 * the timeline as source on the animator's object, then Play. State exit destroys that graph.
 */
#include "flow/PlayTimeline.h"

#include "platform/animation/Animator.h"
#include "platform/animation/Timeline.h"
#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(PlayTimeline)

void PlayTimeline::Reflect(Fields& fields) {
  fields("timeline", timeline);
}

void PlayTimeline::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  graph = PlaybackGraph::Create();  // ends the graph of an entry that had no exit
  output = graph.CreateAnimationOutput("animation", animator);
  output.SetSource(timeline, animator.gameObject());
  graph.Play();
}

void PlayTimeline::OnStateExit(Animator&, const AnimatorStateInfo&) {
  graph.Destroy();
}

}  // namespace hw
