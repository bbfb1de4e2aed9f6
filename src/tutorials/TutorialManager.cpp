/*
 * Plays a level's tutorials as a chain: one sequence gathers them after a frame's wait, and each
 * tutorial's completion callback offers the next index.
 */
#include "tutorials/TutorialManager.h"

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"

namespace hw {

HW_DEFINE_COMPONENT(TutorialManager)
HW_DEFINE_COMPONENT(TutorialManagerLevel1)

void TutorialManager::Reflect(Fields& fields) {
  fields("disabled", disabled);
  fields("tutorialArrow", tutorialArrow);
}

void TutorialManager::Start() {
  StartSequence(Run());
}

Sequence TutorialManager::Run() {
  if (disabled) co_return;
  co_await EndOfFrame{};
  tutorials.clear();
  for (TutorialBase* tutorial : gameObject().GetComponentsInChildren<TutorialBase>())
    tutorials.push_back(tutorial);
  if (tutorialArrow) tutorialArrow->SetActive(false);
  StartTutorial(0);
}

void TutorialManager::StartTutorial(int tutorialIndex) {
  // An index past the end, or an empty list, stops the chain and leaves `current` at the last
  // entry offered, or at -1.
  if (tutorialIndex >= static_cast<int>(tutorials.size())) return;
  current = tutorialIndex;
  // The callback may fire many frames later, so it holds a Ref it can test instead of a raw `this`
  // that might be gone.
  Ref<TutorialManager> self = this;
  auto next = [self, tutorialIndex] {
    if (TutorialManager* manager = self.get()) manager->StartTutorial(tutorialIndex + 1);
  };
  if (TutorialBase* tutorial = tutorials[tutorialIndex].get())
    tutorial->Play(next);
  else
    next();  // destroyed since the chain started
}

}  // namespace hw
