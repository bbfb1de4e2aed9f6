/*
 * Steers the player to one designer-set object, re-aiming the pointer at the end of each frame
 * until the truck is near enough, while CanRun turns the tutorial down without that object.
 */
#include "tutorials/DebugTargetTutorial.h"

#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(DebugTargetTutorial)

void DebugTargetTutorial::Reflect(Fields& fields) {
  TutorialBase::Reflect(fields);
  fields("target", target);
  fields("reachDistance", reachDistance);
}

bool DebugTargetTutorial::CanRun() const {
  return TutorialBase::CanRun() && target;
}

bool DebugTargetTutorial::Reached() const {
  const GameObject* from = carriage() ? carriage()->tutorialArrowPos.get() : nullptr;
  if (!from || !target) return false;
  glm::vec3 offset = target->transform().Position() - from->transform().Position();
  // Height is dropped: a target 3 units across and 10 up is 3 away, within the default reach of 4.
  offset.y = 0.0f;
  return glm::length(offset) <= reachDistance;
}

Sequence DebugTargetTutorial::TutorialProcess() {
  const EndOfFrame endOfFrame;
  ShowArrow();
  while (!Reached()) {
    PointAt(target.get());
    co_await endOfFrame;
  }
  HidePointer();
}

}  // namespace hw
