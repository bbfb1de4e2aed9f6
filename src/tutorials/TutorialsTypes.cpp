#include "tutorials/TutorialsTypes.h"

#include "tutorials/DebugTargetTutorial.h"
#include "tutorials/TutorialManager.h"

namespace hw {

void RegisterTutorialsTypes(TypeRegistry& registry) {
  registry.AddComponent<TutorialManager>();
  registry.AddComponent<TutorialManagerLevel1>();
  registry.AddComponent<DebugTargetTutorial>();
}

}  // namespace hw
