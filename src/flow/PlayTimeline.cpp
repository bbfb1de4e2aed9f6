#include "flow/PlayTimeline.h"

#include "platform/animation/Animator.h"
#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(PlayTimeline)

void PlayTimeline::Reflect(Fields& fields) {
  fields("timeline", timeline);
}

void PlayTimeline::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  graph.reset();
  graph = std::make_unique<TimelineGraph>(timeline, animator.gameObject(), "animation");
  graph->SetInputWeight(0, 1.0f);
  graph->Play();
}

void PlayTimeline::OnStateExit(Animator&, const AnimatorStateInfo&) {
  graph.reset();
}

}  // namespace hw
