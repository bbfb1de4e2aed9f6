/*
 * Empty default hooks, so a behaviour overrides just the ones it needs.
 */
#include "platform/animation/StateMachineBehaviour.h"

namespace hw {

void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&) {}
void StateMachineBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&) {}

}  // namespace hw
